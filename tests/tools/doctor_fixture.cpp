#include "doctor_fixture.h"

#include "platform/tooling.h"

namespace vorn_test {

std::vector<Json> checksNamed(const Json& report, const std::string& check) {
    std::vector<Json> found;
    for (const Json& line : report["checks"]) {
        if (line["check"] == check) found.push_back(line);
    }
    return found;
}

Json checkWith(const Json& report, const std::string& check, const std::string& part) {
    for (const Json& line : checksNamed(report, check)) {
        if (contains(line["detail"], part)) return line;
    }
    return nullptr;
}

std::string shownInHost(const std::filesystem::path& relative) {
    std::filesystem::path path =
        std::filesystem::u8path(platform::systemToUtf8(platform::currentDirectory()));
    if (!relative.empty()) path /= relative;
    return path.make_preferred().u8string();
}

std::string utf16(const std::string& ascii, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : ascii) {
        bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    }
    return bytes;
}

void replaceReader(DeviceWorkspace& site, const std::string& bytes) {
    writeFile(site.deviceDirectory() / "ThirdInOne.dll", bytes);
}

}  // namespace vorn_test

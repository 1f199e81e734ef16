#include "readers/tracing/settings.h"

#include <cctype>
#include <optional>

#include "hardware_vorn/connection/vendor_api.h"
#include "host/ini_file.h"

namespace tracing {

namespace {

constexpr const char* kSection = "trace";
constexpr const char* kLibraryKey = "library";
constexpr char kSeparator = '\\';
constexpr const char* kRealMark = ".real";

// One pair of quotes around the setting is dropped, as Windows does.
std::string unquoted(const std::string& value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// Both separators are taken; Windows' loader wants "\".
std::string withBackslashes(std::string path) {
    for (char& c : path) {
        if (c == '/') c = kSeparator;
    }
    return path;
}

bool isAbsolute(const std::string& path) {
    return (!path.empty() && path[0] == kSeparator) || (path.size() > 1 && path[1] == ':');
}

}  // namespace

std::string defaultRealLibrary() {
    const std::string maker = vorn::kVendorLibraryName;
    const std::size_t extension = maker.rfind('.');
    return maker.substr(0, extension) + kRealMark + maker.substr(extension);
}

std::string realLibraryPath(const std::string& folder, const std::string& settingsText) {
    const std::optional<std::string> value = host_ini::lookup(
        host_ini::parseIni(settingsText, host_ini::Utf8Mark::Skipped), kSection, kLibraryKey);
    const std::string setting = value ? unquoted(*value) : std::string();
    const std::string library = withBackslashes(setting.empty() ? defaultRealLibrary() : setting);
    // The folder is the system's and keeps its form. Its "/" made "\" on
    // POSIX would, after a character such as 通, read as a trail byte and stay.
    return isAbsolute(library) ? library : folder + kSeparator + library;
}

bool keepsPersonalData(const std::string& settingsText) {
    const std::optional<std::string> value = host_ini::lookup(
        host_ini::parseIni(settingsText, host_ini::Utf8Mark::Skipped), kSection, kPersonalKey);
    if (!value) return false;
    std::string setting = unquoted(*value);
    for (char& c : setting) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return setting == kKeepPersonal;
}

}  // namespace tracing

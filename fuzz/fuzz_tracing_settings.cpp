// Any bytes as tracing.ini, through the tracing library's public settings
// functions:
//  - iniValue of [trace] library equals the reading made here (names
//    without regard to ASCII case, blanks dropped, one pair of quotes
//    removed, the first line wins, ';' and '#' comments, a byte-order
//    mark skipped);
//  - realLibraryPath names that setting, "\"-separated, taken from the
//    library's folder when relative, the default library when missing;
//  - a value written as "[trace]\nlibrary=<value>" reads back as itself.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz/oracles.h"
#include "readers/tracing/settings.h"

using oracle::require;

namespace {

constexpr const char* kFolder = "C:\\site\\hardware\\VORN";
constexpr const char* kBlanks = " \t\r\v\f";

bool isBlank(char c) { return c != '\0' && std::string(kBlanks).find(c) != std::string::npos; }

std::string stripped(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

std::string lowered(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::optional<std::string> librarySetting(const std::string& text) {
    const std::string body = text.rfind("\xEF\xBB\xBF", 0) == 0 ? text.substr(3) : text;
    bool inTrace = false;
    std::size_t start = 0;
    while (start < body.size()) {
        std::size_t stop = body.find('\n', start);
        if (stop == std::string::npos) stop = body.size();
        const std::string line = stripped(body.substr(start, stop - start));
        start = stop + 1;
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            const std::size_t close = line.find(']');
            if (close != std::string::npos)
                inTrace = lowered(stripped(line.substr(1, close - 1))) == "trace";
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!inTrace || equals == std::string::npos) continue;
        if (lowered(stripped(line.substr(0, equals))) != "library") continue;
        std::string value = stripped(line.substr(equals + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        return value;
    }
    return std::nullopt;
}

std::string backslashed(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

void checkPath(const std::string& text, const std::optional<std::string>& setting) {
    const std::string path = tracing::realLibraryPath(kFolder, text);
    require(path.find('/') == std::string::npos, "the path is \\-separated");
    const std::string library =
        backslashed(setting && !setting->empty() ? *setting : tracing::kDefaultRealLibrary);
    const bool absolute =
        (!library.empty() && library[0] == '\\') || (library.size() > 1 && library[1] == ':');
    require(path == (absolute ? library : std::string(kFolder) + "\\" + library),
            "the setting, taken from the folder when relative");
}

// A value that a line can hold as it is: one line, no blanks around it, not
// quoted as a whole.
bool writable(const std::string& value) {
    return value.find('\n') == std::string::npos && stripped(value) == value &&
           !(value.size() >= 2 && value.front() == '"' && value.back() == '"');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> expected = librarySetting(text);
    require(tracing::iniValue(text, "trace", "library") == expected,
            "[trace] library as read here");
    require(tracing::iniValue(text, "TRACE", "Library") == expected, "names without case");
    checkPath(text, expected);

    if (writable(text)) {
        const std::string written = "[trace]\nlibrary=" + text + "\n";
        require(tracing::iniValue(written, "trace", "library") == text, "a value reads back");
    }
    return 0;
}

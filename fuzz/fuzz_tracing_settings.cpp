// Any bytes as tracing.ini, through the tracing library's public
// tracing::realLibraryPath:
//  - the path names the setting [trace] library as read here (the host's
//    INI format, then one pair of quotes dropped), "\"-separated, taken
//    from the library's folder when relative, the default library when the
//    setting is missing or empty;
//  - a value written as "[trace]\nlibrary=<value>" gives that value's path.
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

std::string unquoted(const std::string& value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

std::string librarySetting(const std::string& text) {
    const std::optional<std::string> value =
        oracle::iniValue(oracle::iniLines(text, true), "trace", "library");
    return value ? unquoted(*value) : std::string();
}

std::string expectedPath(const std::string& setting) {
    std::string library = setting.empty() ? tracing::defaultRealLibrary() : setting;
    std::replace(library.begin(), library.end(), '/', '\\');
    const bool absolute =
        (!library.empty() && library[0] == '\\') || (library.size() > 1 && library[1] == ':');
    return absolute ? library : std::string(kFolder) + "\\" + library;
}

// A value that one line holds as it is: no line end, no zero byte, no blanks
// around it, not quoted as a whole.
bool writable(const std::string& value) {
    const std::string blanks = kBlanks;
    return value.find_first_of(std::string("\n\0", 2)) == std::string::npos &&
           (value.empty() || (blanks.find(value.front()) == std::string::npos &&
                              blanks.find(value.back()) == std::string::npos)) &&
           unquoted(value) == value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string path = tracing::realLibraryPath(kFolder, text);
    require(path.find('/') == std::string::npos, "the path is \\-separated");
    require(path == expectedPath(librarySetting(text)),
            "the setting as read here, taken from the folder when relative");
    if (writable(text)) {
        require(tracing::realLibraryPath(kFolder, "[trace]\nlibrary=" + text + "\n") ==
                    expectedPath(text),
                "a written value gives its path");
    }
    return 0;
}

#include "readers/tracing/settings.h"

#include <sstream>

namespace tracing {

namespace {

constexpr const char* kSection = "trace";
constexpr const char* kLibraryKey = "library";
constexpr const char* kBlanks = " \t\r\v\f";
constexpr const char* kUtf8Bom = "\xEF\xBB\xBF";
constexpr char kSeparator = '\\';

std::string trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos) return {};
    const std::size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    }
    return true;
}

std::string unquoted(const std::string& value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// The name of a "[name]" line; a "[" line without "]" names nothing.
std::optional<std::string> sectionName(const std::string& line) {
    const std::size_t close = line.find(']');
    if (line.empty() || line[0] != '[' || close == std::string::npos) return std::nullopt;
    return trim(line.substr(1, close - 1));
}

bool isComment(const std::string& line) { return line[0] == ';' || line[0] == '#'; }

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

std::optional<std::string> iniValue(const std::string& text, const std::string& section,
                                    const std::string& key) {
    std::istringstream lines(text.compare(0, 3, kUtf8Bom) == 0 ? text.substr(3) : text);
    bool inSection = false;
    for (std::string raw; std::getline(lines, raw);) {
        const std::string line = trim(raw);
        if (line.empty() || isComment(line)) continue;
        if (line[0] == '[') {
            if (const std::optional<std::string> name = sectionName(line)) {
                inSection = sameName(*name, section);
            }
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!inSection || equals == std::string::npos) continue;
        if (sameName(trim(line.substr(0, equals)), key)) {
            return unquoted(trim(line.substr(equals + 1)));
        }
    }
    return std::nullopt;
}

std::string realLibraryPath(const std::string& folder, const std::string& settingsText) {
    const std::optional<std::string> setting = iniValue(settingsText, kSection, kLibraryKey);
    const std::string library =
        withBackslashes(setting && !setting->empty() ? *setting : kDefaultRealLibrary);
    return isAbsolute(library) ? library : withBackslashes(folder) + kSeparator + library;
}

}  // namespace tracing

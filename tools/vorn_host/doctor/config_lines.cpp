// Lines of config.ini that the reader never reads, though they look like
// settings.
#include <algorithm>
#include <iterator>
#include <utility>

#include "hardware_vorn/connection/reader_settings.h"
#include "host/ini_file.h"
#include "platform/tooling.h"
#include "tools/vorn_host/doctor/config_text.h"

namespace vorn_host {

namespace {

constexpr std::size_t kShownLineLength = 40;

std::string shownLine(const std::string& line) {
    std::string shown = platform::cp936ToUtf8(line.substr(0, kShownLineLength));
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    }
    return line.size() > kShownLineLength ? shown + "..." : shown;
}

bool isSetting(const std::string& section, const std::string& key) {
    return std::any_of(std::begin(vorn::kSettings), std::end(vorn::kSettings),
                       [&](const vorn::Setting& s) {
                           return host_ini::foldName(s.section) == host_ini::foldName(section) &&
                                  host_ini::foldName(s.key) == host_ini::foldName(key);
                       });
}

}  // namespace

std::string trimmed(const std::string& text) { return host_ini::trim(text, " \t\r\n\v\f"); }

std::vector<std::string> configLineIssues(const std::string& text) {
    std::vector<std::string> issues;
    std::vector<std::pair<std::string, int>> seen;  // "section/key" folded, first line
    std::string section;
    bool inSection = false;
    std::size_t start = 0;
    for (int number = 1; start <= text.size(); ++number) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = trimmed(text.substr(start, end - start));
        start = end + 1;
        const std::string where = "line " + std::to_string(number) + " ";
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            const std::size_t close = line.find(']');
            if (close == std::string::npos) {
                issues.push_back(where + "'" + shownLine(line) + "' has no ']': ignored");
                continue;
            }
            section = trimmed(line.substr(1, close - 1));
            inSection = true;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos || trimmed(line.substr(0, equals)).empty()) {
            issues.push_back(where + "'" + shownLine(line) + "' is not key=value: ignored");
            continue;
        }
        const std::string key = trimmed(line.substr(0, equals));
        if (!inSection) {
            issues.push_back(where + "'" + shownLine(line) +
                             "' stands before any [section]: ignored");
            continue;
        }
        if (!isSetting(section, key)) {
            issues.push_back(where + "[" + shownLine(section) + "] " + shownLine(key) +
                             " is not a setting of this reader: not read");
            continue;
        }
        const std::string name = host_ini::foldName(section) + "/" + host_ini::foldName(key);
        const auto earlier = std::find_if(seen.begin(), seen.end(),
                                          [&](const auto& entry) { return entry.first == name; });
        if (earlier != seen.end()) {
            issues.push_back(where + shownLine(key) + " again: the first, on line " +
                             std::to_string(earlier->second) + ", counts");
        } else {
            seen.emplace_back(name, number);
        }
    }
    return issues;
}

}  // namespace vorn_host

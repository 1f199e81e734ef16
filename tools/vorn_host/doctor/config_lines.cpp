// Lines of config.ini that the reader never reads, though they look like
// settings.
#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "hardware_vorn/connection/reader_settings.h"
#include "host/ini_file.h"
#include "platform/tooling.h"
#include "tools/vorn_host/config_fix/meant_value.h"
#include "tools/vorn_host/doctor/config_text.h"
#include "tools/vorn_host/translations/translation.h"

namespace vorn_host {

namespace {

// Counted in bytes of code page 936, before the conversion to UTF-8, so a line of Chinese text
// shows about 20 characters.
constexpr std::size_t kShownLineLength = 40;

std::string shownLine(const std::string& line) {
    std::string shown = platform::cp936ToUtf8(line.substr(0, kShownLineLength));
    for (char& c : shown) {
        // The cast matters where char is signed: the bytes of a UTF-8 character would be negative
        // there, compare below 0x20 and all turn into '?'.
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    }
    return line.size() > kShownLineLength ? shown + "..." : shown;
}

// Both names are folded on both sides, and the pair must match in one entry: a known key under the
// wrong section is not a setting.
bool isSetting(const std::string& section, const std::string& key) {
    return std::any_of(std::begin(vorn::kSettings), std::end(vorn::kSettings),
                       [&](const vorn::Setting& s) {
                           return host_ini::foldName(s.section) == host_ini::foldName(section) &&
                                  host_ini::foldName(s.key) == host_ini::foldName(key);
                       });
}

// A mistyped key is this close to a real one: two letters swapped, one
// missing, extra or wrong count as one step each.
constexpr std::size_t kMostTypingSteps = 2;

// Optimal string alignment distance between two folded names.
std::size_t typingSteps(const std::string& a, const std::string& b) {
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            }
        }
    }
    return d[a.size()][b.size()];
}

// The reader's key that a mistyped one most likely means, in the same
// section; null when none is close.
const vorn::Setting* nearestSetting(const std::string& section, const std::string& key) {
    const vorn::Setting* nearest = nullptr;
    std::size_t best = kMostTypingSteps + 1;
    for (const vorn::Setting& s : vorn::kSettings) {
        if (host_ini::foldName(s.section) != host_ini::foldName(section)) continue;
        const std::size_t steps = typingSteps(host_ini::foldName(s.key), host_ini::foldName(key));
        if (steps < best && steps < key.size() / 2) {
            best = steps;
            nearest = &s;
        }
    }
    return nearest;
}

}  // namespace

std::string fullWidthForms(const std::vector<std::string>& found) {
    std::string forms;
    for (const std::string& form : found) forms += (forms.empty() ? "" : " ") + form;
    return forms;
}

// The '\r' is needed because lines are split at '\n' alone: in a file with CRLF ends it would
// otherwise stay on each value and make blank lines look filled.
std::string trimmed(const std::string& text) { return host_ini::trim(text, " \t\r\n\v\f"); }

std::vector<LineIssue> configLineIssues(const std::string& text) {
    std::vector<LineIssue> issues;
    std::vector<std::pair<std::string, int>> seen;  // "section/key" folded, first line
    std::string section;
    bool inSection = false;
    std::size_t start = 0;
    for (int number = 1; start <= text.size(); ++number) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = trimmed(text.substr(start, end - start));
        start = end + 1;
        const std::string at = std::to_string(number);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        // A line that reads as a setting or a section only in ASCII: the
        // reader sees neither in it.
        std::vector<std::string> forms;
        const std::string ascii = config_fix::asciiForFullWidth(line, &forms);
        const bool sectionInAscii = ascii[0] == '[' && ascii.find(']') != std::string::npos;
        if (!forms.empty() && line[0] != '[' &&
            (sectionInAscii || line.find('=') == std::string::npos)) {
            issues.push_back(
                {tr(sectionInAscii
                        ? N_("line {1} '{2}' has full-width characters ({3}): the host's INI "
                             "reader sees no [section] in it")
                        : N_("line {1} '{2}' has full-width characters ({3}): the host's INI "
                             "reader sees no key=value in it"),
                    {at, shownLine(line), fullWidthForms(forms)}),
                 tr("write it in ASCII, as {1}", {platform::cp936ToUtf8(ascii)})});
            if (sectionInAscii)
                inSection = false;  // its keys belong to no section the reader knows
            continue;
        }
        if (line[0] == '[') {
            const std::size_t close = line.find(']');
            if (close == std::string::npos) {
                issues.push_back(
                    {tr("line {1} '{2}' has no ']': ignored", {at, shownLine(line)}), ""});
                continue;
            }
            section = trimmed(line.substr(1, close - 1));
            inSection = true;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos || trimmed(line.substr(0, equals)).empty()) {
            issues.push_back(
                {tr("line {1} '{2}' is not key=value: ignored", {at, shownLine(line)}), ""});
            continue;
        }
        const std::string key = trimmed(line.substr(0, equals));
        if (!inSection) {
            issues.push_back(
                {tr("line {1} '{2}' stands before any [section]: ignored", {at, shownLine(line)}),
                 ""});
            continue;
        }
        if (!isSetting(section, key)) {
            const vorn::Setting* nearest = nearestSetting(section, key);
            issues.push_back(
                {tr("line {1} [{2}] {3} is not a setting of this reader: not read",
                    {at, shownLine(section), shownLine(key)}),
                 nearest == nullptr
                     ? ""
                     : tr("the reader's key nearest to it is {1}: write the line as {2}",
                          {nearest->key, std::string(nearest->key) + "=" +
                                             shownLine(trimmed(line.substr(equals + 1)))})});
            continue;
        }
        const std::string name = host_ini::foldName(section) + "/" + host_ini::foldName(key);
        const auto earlier = std::find_if(seen.begin(), seen.end(),
                                          [&](const auto& entry) { return entry.first == name; });
        if (earlier != seen.end()) {
            const std::string first = std::to_string(earlier->second);
            issues.push_back(
                {tr("line {1} {2} again: the first, on line {3}, counts",
                    {at, shownLine(key), first}),
                 tr("delete line {1} (or line {2}, if the value of line {1} is the one meant)",
                    {at, first})});
        } else {
            seen.emplace_back(name, number);
        }
    }
    return issues;
}

}  // namespace vorn_host

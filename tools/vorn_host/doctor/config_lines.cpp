// Lines of config.ini that the reader never reads, though they look like
// settings.
#include <algorithm>
#include <iterator>
#include <utility>

#include "hardware_vorn/connection/reader_settings.h"
#include "host/ini_file.h"
#include "platform/tooling.h"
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

// Code page 936's full-width forms of ASCII: 0xA3 then the ASCII byte with
// its high bit set; the lenticular brackets, which stand for [ and ].
constexpr unsigned char kFullWidthLead = 0xA3;
constexpr unsigned char kBracketLead = 0xA1;
constexpr unsigned char kOpenBracket = 0xBE;
constexpr unsigned char kCloseBracket = 0xBF;

}  // namespace

// Returns the text with each full-width form replaced by its ASCII character and all else
// unchanged. When found is given, it collects the forms replaced, in UTF-8, once each and in order
// of first appearance; it stays empty when nothing was replaced.
std::string asciiForFullWidth(const std::string& text, std::vector<std::string>* found) {
    std::string ascii;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ascii += text[i];
            continue;
        }
        // A lead byte at the very end has no trail. The 0 matches no form, so the lone byte is
        // copied as it is and the loop ends.
        const auto trail = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        char plain = 0;
        if (lead == kFullWidthLead && trail >= 0xA1 && trail <= 0xFE) {
            // The bytes A3 BD give BD - 80 = 3D, which is '='. The accepted range A1 to FE maps to
            // 21 to 7E, the printable ASCII characters without the space.
            plain = static_cast<char>(trail - 0x80);
        } else if (lead == kBracketLead && (trail == kOpenBracket || trail == kCloseBracket)) {
            plain = trail == kOpenBracket ? '[' : ']';
        }
        if (plain == 0) {
            ascii += text.substr(i, 2);
        } else {
            ascii += plain;
            const std::string form = platform::cp936ToUtf8(text.substr(i, 2));
            if (found != nullptr && std::find(found->begin(), found->end(), form) == found->end()) {
                found->push_back(form);
            }
        }
        // Steps over the trail byte, which in code page 936 can be below 0x80 and would otherwise
        // be taken for an ASCII character of its own.
        ++i;  // a double-byte character
    }
    return ascii;
}

// Joins one form as "a", two as "a and b", three as "a, b and c". Testing for the first item
// before the last keeps a single form from getting an "and".
std::string fullWidthNamed(const std::vector<std::string>& found) {
    std::string named;
    for (std::size_t i = 0; i < found.size(); ++i) {
        named += (i == 0 ? "" : i + 1 == found.size() ? tr(" and ") : tr(", ")) + found[i];
    }
    return tr("the full-width {1}", {named});
}

// The '\r' is needed because lines are split at '\n' alone: in a file with CRLF ends it would
// otherwise stay on each value and make blank lines look filled.
std::string trimmed(const std::string& text) { return host_ini::trim(text, " \t\r\n\v\f"); }

// Walks the text once, carrying the current section from line to line. A line yields at most one
// issue, since each case that reports one goes on to the next line, so the order of the tests
// decides which reason is given.
std::vector<LineIssue> configLineIssues(const std::string& text) {
    std::vector<LineIssue> issues;
    std::vector<std::pair<std::string, int>> seen;  // "section/key" folded, first line
    std::string section;
    bool inSection = false;
    std::size_t start = 0;
    // When no '\n' is left, end becomes text.size() and start one more than that, which ends the
    // loop. Text that ends in '\n' gives one last empty line, which is skipped.
    for (int number = 1; start <= text.size(); ++number) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = trimmed(text.substr(start, end - start));
        start = end + 1;
        const std::string at = std::to_string(number);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        // A line that reads as a setting or a section only in ASCII: the
        // reader sees neither in it.
        std::vector<std::string> forms;
        const std::string ascii = asciiForFullWidth(line, &forms);
        const bool sectionInAscii = ascii[0] == '[' && ascii.find(']') != std::string::npos;
        // Full-width characters alone are no issue: a line with an ASCII '=' may hold them in its
        // value. "ComBaud" and "9600" joined by a full-width equals sign has no '=' byte, so it is
        // reported with "ComBaud=9600" as the advice.
        if (!forms.empty() && line[0] != '[' &&
            (sectionInAscii || line.find('=') == std::string::npos)) {
            issues.push_back(
                {tr(sectionInAscii
                        ? N_("line {1} '{2}' has {3}: the reader sees no [section] in it")
                        : N_("line {1} '{2}' has {3}: the reader sees no key=value in it"),
                    {at, shownLine(line), fullWidthNamed(forms)}),
                 tr("write it in ASCII, as {1}", {platform::cp936ToUtf8(ascii)})});
            if (sectionInAscii)
                inSection = false;  // its keys belong to no section the reader knows
            continue;
        }
        if (line[0] == '[') {
            const std::size_t close = line.find(']');
            if (close == std::string::npos) {
                // The current section is left as it was, so keys after this line are still judged
                // under the header before it.
                issues.push_back(
                    {tr("line {1} '{2}' has no ']': ignored", {at, shownLine(line)}), ""});
                continue;
            }
            // For "[Config]" close is 7, so the 6 characters between the brackets are taken.
            // Anything after the ']' is dropped.
            section = trimmed(line.substr(1, close - 1));
            inSection = true;
            continue;
        }
        const std::size_t equals = line.find('=');
        // A line such as "=9600" has the sign but no key and is reported here too. The first '='
        // divides the line, so a value may contain more of them.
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
        // Must come before the search for repeats, so that seen holds only real settings and an
        // unknown key written twice is called unknown both times.
        if (!isSetting(section, key)) {
            issues.push_back({tr("line {1} [{2}] {3} is not a setting of this reader: not read",
                                 {at, shownLine(section), shownLine(key)}),
                              ""});
            continue;
        }
        // Because the name carries the section, the same key in two sections is no repeat, while
        // one under a second header of the same section is.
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

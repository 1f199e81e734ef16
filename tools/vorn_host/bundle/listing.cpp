// Folder listings for the bundle: names, sizes and times, never a number
// that a photo's name carries.
#include <cstdio>

#include "platform/site_files.h"
#include "platform/tooling.h"
#include "tools/vorn_host/bundle/bundle.h"
#include "tools/vorn_host/translations/translation.h"

namespace vorn_host::bundle {

namespace {

// Turns a folder's entries into text lines and masks long digit runs, in names here and in log
// contents for the site's parts. The listing filters on the entry's name as the system gives it,
// and only then converts it to UTF-8 and masks it, so the filter still sees the digits that the
// output hides. The helpers keep no state between calls.
constexpr std::size_t kShortestNumber = 8;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Seconds since 1970 as a UTC date and time (days to civil date after
// H. Hinnant), with no call to the C library's non-reentrant gmtime.
std::string utcText(std::int64_t seconds) {
    std::int64_t days = seconds / 86400;
    std::int64_t rest = seconds % 86400;
    // Division truncates toward zero, so times before 1970 borrow a day: -1 gives days 0 and rest
    // -1, which become -1 and 86399, that is 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    // Counts days from 1 March of year 0, so that a leap day falls at the end of its year.
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months count from March as 0, so January and February belong to the next calendar year.
    // Second 0 gives dayOfYear 306, mp 10, day 1, month 1 and year 1969 + 1.
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    const std::int64_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    char text[96];
    std::snprintf(text, sizeof(text), "%04lld-%02lld-%02lld %02lld:%02lld:%02lld",
                  static_cast<long long>(year), static_cast<long long>(month),
                  static_cast<long long>(day), static_cast<long long>(rest / 3600),
                  static_cast<long long>(rest / 60 % 60), static_cast<long long>(rest % 60));
    return text;
}

// Only text is lowered, so end must already be in lower case.
bool endsWith(const std::string& text, const std::string& end) {
    if (text.size() < end.size()) return false;
    for (std::size_t i = 0; i < end.size(); ++i) {
        char c = text[text.size() - end.size() + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != end[i]) return false;
    }
    return true;
}

}  // namespace

std::string maskNumbers(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t end = i;
        while (end < text.size() && isDigit(text[end])) ++end;
        if (end - i >= kShortestNumber) {
            // The X goes only with a long run: "12345678X" becomes "#", but "1234567X" stays
            // whole.
            if (end < text.size() && (text[end] == 'X' || text[end] == 'x')) ++end;
            out += '#';
            i = end;
        } else if (end > i) {
            out.append(text, i, end - i);
            i = end;
        } else {
            out += text[i++];
        }
    }
    return out;
}

bool isModuleName(const std::string& name) {
    return endsWith(name, ".dll") || endsWith(name, ".exe") || endsWith(name, ".so");
}

std::string listing(const std::string& folder, bool (*keep)(const std::string& name)) {
    const auto entries = platform::listFolder(folder);
    if (!entries) return tr("(cannot be listed)") + "\n";
    std::string text;
    for (const platform::FolderEntry& entry : *entries) {
        if (keep != nullptr && !keep(entry.name)) continue;
        text += maskNumbers(platform::systemToUtf8(entry.name)) + "  " +
                (entry.folder ? tr("folder") : std::to_string(entry.size)) + "  " +
                utcText(entry.modified) + " UTC\n";
    }
    // Also reached when keep rejects every entry.
    return text.empty() ? tr("(empty)") + "\n" : text;
}

}  // namespace vorn_host::bundle

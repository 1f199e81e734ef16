// The suggested copy of config.ini, line by line as the host's INI reader
// walks it (host/ini_file.h), for the keys of the plug-in's settings table.
#include "tools/vorn_host/config_fix/config_fix.h"

#include <algorithm>
#include <optional>

#include "hardware_vorn/connection/reader_settings.h"
#include "host/ini_file.h"
#include "platform/code_page_936.h"
#include "platform/tooling.h"
#include "tools/vorn_host/config_fix/fixer.h"
#include "tools/vorn_host/config_fix/meant_value.h"
#include "tools/vorn_host/config_fix/text_forms.h"
#include "tools/vorn_host/translations/translation.h"

namespace vorn_host::config_fix {

namespace {

// Carriage return counts as a blank, so one left at the end of a line does not hide a closing
// bracket or become part of a value.
constexpr const char* kBlanks = " \t\r\v\f";
constexpr const char* kCrLf = "\r\n";

// Full-width forms in code page 936 that a Chinese input method types in
// place of the ASCII ones the host looks for.
constexpr const char* kWideOpen[] = {"\xA3\xDB", "\xA1\xBE"};   // ［ 【
constexpr const char* kWideClose[] = {"\xA3\xDD", "\xA1\xBF"};  // ］ 】
constexpr const char* kWideEquals = "\xA3\xBD";                 // ＝
constexpr unsigned char kWideLead = 0xA3;
constexpr unsigned char kWideZero = 0xB0;  // ０ .. ９ are A3 B0 .. A3 B9
constexpr unsigned char kWideMinus = 0xAD;
constexpr unsigned char kWidePlus = 0xAB;

std::string utf8(const std::string& cp936) { return platform::cp936ToUtf8(cp936); }

bool startsWithAny(const std::string& text, const char* const (&forms)[2]) {
    // A text shorter than two bytes is compared as far as it goes and simply does not match, so no
    // length check is needed here, unlike in endsWithAny.
    return std::any_of(std::begin(forms), std::end(forms),
                       [&](const char* f) { return text.compare(0, 2, f) == 0; });
}

bool endsWithAny(const std::string& text, const char* const (&forms)[2]) {
    // The length is tested first because size() - 2 would wrap round on a shorter text, and
    // compare throws when its start lies past the end.
    return text.size() >= 2 && std::any_of(std::begin(forms), std::end(forms), [&](const char* f) {
               return text.compare(text.size() - 2, 2, f) == 0;
           });
}

// Position of the two-byte character in text, walking characters; npos.
std::size_t findWide(const std::string& text, const char* wide) {
    // Stepping by whole characters keeps the second byte of one character from pairing with the
    // first byte of the next. In B0 A3 BD A1 a plain byte search would find A3 BD at 1, while the
    // walk looks at 0 and 2 only and rightly finds nothing.
    for (std::size_t i = 0; i < text.size(); i += platform::cp936::characterLength(text, i)) {
        if (text.compare(i, 2, wide) == 0) return i;
    }
    return std::string::npos;
}

// Full-width digits and signs as ASCII; false when there were none.
bool narrowDigits(std::string& value) {
    std::string out;
    bool changed = false;
    for (std::size_t i = 0; i < value.size();) {
        const std::size_t length = platform::cp936::characterLength(value, i);
        const auto lead = static_cast<unsigned char>(value[i]);
        const auto trail = length == 2 ? static_cast<unsigned char>(value[i + 1]) : 0;
        // The trail byte's distance from kWideZero is the digit: A3 B5 gives B5 - B0 = 5, so '5'
        // is written.
        if (length == 2 && lead == kWideLead && trail >= kWideZero && trail < kWideZero + 10) {
            out += static_cast<char>('0' + (trail - kWideZero));
            changed = true;
        } else if (length == 2 && lead == kWideLead &&
                   (trail == kWideMinus || trail == kWidePlus)) {
            out += trail == kWideMinus ? '-' : '+';
            changed = true;
        } else {
            // Any other character is copied with all its bytes, so the text around the digits
            // survives unchanged.
            out.append(value, i, length);
        }
        i += length;
    }
    if (changed) value = out;
    return changed;
}

// The section must come already folded, as section_ is kept, while the key is folded here. The
// result points into vorn::kSettings itself, which Fixer::setting relies on to work out the id.
const vorn::Setting* settingOf(const std::string& foldedSection, const std::string& key) {
    const std::string folded = host_ini::foldName(key);
    for (const vorn::Setting& s : vorn::kSettings) {
        if (host_ini::foldName(s.section) == foldedSection && host_ini::foldName(s.key) == folded) {
            return &s;
        }
    }
    return nullptr;
}

bool isOurSection(const std::string& name) {
    const std::string folded = host_ini::foldName(name);
    return std::any_of(
        std::begin(vorn::kSettings), std::end(vorn::kSettings),
        [&](const vorn::Setting& s) { return host_ini::foldName(s.section) == folded; });
}

// Why a setting's line changes, as one whole sentence that ends with the
// line written.
std::string settingReason(const std::string& written, const std::string& value,
                          const FullWidth& mended, std::int32_t readToday, std::int32_t read,
                          std::int32_t meant, const std::string& fixed) {
    const std::string today = std::to_string(readToday);
    if (mended.equals && mended.digits) {
        return tr(
            "{1} has a full-width ＝ and full-width digits, so the host reads {2}; written {3}",
            {written, today, fixed});
    }
    if (mended.equals) {
        return tr("{1} has a full-width ＝, so the host reads {2}; written {3}",
                  {written, today, fixed});
    }
    if (mended.digits) {
        return tr("{1} has full-width digits, so the host reads {2}; written {3}",
                  {written, today, fixed});
    }
    if (value.empty()) {
        return tr("{1} is empty, so the default {2} counts; written {3}",
                  {written, std::to_string(meant), fixed});
    }
    if (meant == read) {
        return tr(
            "{1} reads as {2}: the host takes the leading digits and ignores the rest; "
            "written {3}",
            {written, std::to_string(read), fixed});
    }
    if (value.find_first_of("0123456789") == std::string::npos) {
        return tr(
            "{1} holds no number and reads as {2}; written {3}, the default, as doctor "
            "advises",
            {written, std::to_string(read), fixed});
    }
    return tr("{1} reads as {2}, but the number meant is {3}, as doctor advises; written {4}",
              {written, std::to_string(read), std::to_string(meant), fixed});
}

// The value the plug-in keeps for the text, as kelGetPrivateProfileInt and
// readSetting take it: an empty text gives the default.
std::int32_t readValue(const vorn::Setting& setting, const std::string& value) {
    // A key with nothing after its equals sign and, through settingIn, a key that is absent both
    // end here.
    if (value.empty()) return setting.defaultValue;
    return static_cast<std::int32_t>(host_ini::parseIntValue(value));
}

}  // namespace

void Fixer::line(std::size_t number, const std::string& text) {
    const std::string trimmed = host_ini::trim(text, kBlanks);
    if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#') {
        out.push_back(text);
        return;
    }
    // 【Config】, ［Config］, [Config】 or 【Config]: no section for the host.
    const bool wideOpen = startsWithAny(trimmed, kWideOpen);
    const bool wideClose = endsWithAny(trimmed, kWideClose);
    const bool asciiClose = !wideClose && trimmed.back() == ']';
    if ((wideOpen && (wideClose || asciiClose)) ||
        (trimmed[0] == '[' && wideClose && trimmed.find(']') == std::string::npos)) {
        const std::size_t open = wideOpen ? 2 : 1;
        const std::size_t close = wideClose ? 2 : 1;
        const std::string name =
            trimmed.size() < open + close
                ? std::string()
                : host_ini::trim(trimmed.substr(open, trimmed.size() - open - close), kBlanks);
        if (isOurSection(name)) {
            changes.push_back({number, tr("{1} has full-width brackets, which the host does not "
                                          "take for a section; written [{2}]",
                                          {utf8(trimmed), utf8(name)})});
            line(number, "[" + name + "]");
            return;
        }
    }
    if (trimmed[0] == '[') {
        const std::size_t close = trimmed.find(']', 1);
        if (close != std::string::npos) {
            section_ = host_ini::foldName(host_ini::trim(trimmed.substr(1, close - 1), kBlanks));
            const bool seen = std::any_of(headers_.begin(), headers_.end(),
                                          [&](const auto& h) { return h.first == *section_; });
            if (!seen) headers_.emplace_back(*section_, out.size());
        }
        out.push_back(text);
        return;
    }
    if (!section_) {
        out.push_back(text);
        return;
    }
    std::size_t equals = trimmed.find('=');
    FullWidth mended;
    std::size_t separator = 1;
    if (equals == std::string::npos) {
        equals = findWide(trimmed, kWideEquals);
        separator = 2;
        mended.equals = equals != std::string::npos;
    }
    const std::string key =
        equals == std::string::npos ? "" : host_ini::trim(trimmed.substr(0, equals), kBlanks);
    const vorn::Setting* s = key.empty() ? nullptr : settingOf(*section_, key);
    if (s == nullptr) {
        out.push_back(text);
        return;
    }
    setting(number, *s, key, host_ini::trim(trimmed.substr(equals + separator), kBlanks), mended);
}

void Fixer::setting(std::size_t number, const vorn::Setting& s, const std::string& key,
                    std::string value, FullWidth mended) {
    const auto id = static_cast<vorn::SettingId>(&s - vorn::kSettings);
    const std::string written = utf8(key) + (mended.equals ? "＝" : "=") + utf8(value);
    if (const Given* first = given(id)) {
        changes.push_back({number, tr("{1}: {2} is given before, on line {3}, and only that one "
                                      "counts; removed",
                                      {written, s.key, std::to_string(first->line)})});
        return;
    }
    // What the host gets today: nothing past a full-width ＝, else the value.
    const std::int32_t readToday = mended.equals ? s.defaultValue : readValue(s, value);
    mended.digits = narrowDigits(value);
    const std::int32_t read = readValue(s, value);
    // What doctor advises for the text: the number the site meant.
    const std::int32_t meant = value.empty() ? read : meantValue(id, value).value_or(read);
    const std::string canonical = std::to_string(meant);
    const std::size_t digitsEnd = value.find_first_not_of("+-0123456789");
    const std::size_t comment = value.find_first_of(";#");
    if (!mended.equals && !mended.digits && readsAsWritten(value, read)) {
        given_.push_back({&s, number, out.size(), read});
        out.push_back(in_[number - 1]);
        return;
    }
    const std::string fixed = utf8(key) + "=" + canonical;
    // The host keeps no comment after a value: it moves to a line of its own.
    if (comment != std::string::npos && comment >= digitsEnd) {
        out.push_back(value.substr(comment));
        changes.push_back({number, tr("the comment {1} after the value now has a line of its own "
                                      "above {2}",
                                      {utf8(value.substr(comment)), fixed})});
    }
    given_.push_back({&s, number, out.size(), meant});
    out.push_back(key + "=" + canonical);
    changes.push_back(
        {number, settingReason(written, value, mended, readToday, read, meant, fixed)});
}

const Given* Fixer::given(vorn::SettingId id) const {
    for (const Given& g : given_) {
        // Compared by address, which works because given_ holds pointers into the same table.
        if (g.setting == &vorn::kSettings[id]) return &g;
    }
    return nullptr;
}

std::int32_t settingIn(const std::string& text, int settingId) {
    // The id indexes the table unchecked, so it must be a valid vorn::SettingId.
    const vorn::Setting& s = vorn::kSettings[settingId];
    const auto value =
        host_ini::lookup(host_ini::parseIni(text, host_ini::Utf8Mark::OnLine1), s.section, s.key);
    return readValue(s, value.value_or(""));
}

Suggestion suggest(const std::string& original, const std::vector<PortScan>& scans,
                   const PortName& portName) {
    Suggestion suggestion;
    const DecodedText decoded = decode(original);
    if (!decoded.encoding.empty()) {
        suggestion.changes.push_back(
            {0, tr("saved as {1}; written as ANSI (code page 936), which the host reads",
                   {tr(decoded.encoding.c_str())})});
    }
    const Lines lines = splitLines(decoded.text);
    if (lines.lfOnly) {
        suggestion.changes.push_back({0, tr("lines end in LF alone; written with CR LF")});
    }
    Fixer fixer(lines.lines, portName);
    fixer.walk();
    fixer.applyScans(scans);
    // The fixer's notes follow those on the whole file. They are moved out, while fixer.out is
    // only read, as the diff below still needs it.
    for (Change& c : fixer.changes) suggestion.changes.push_back(std::move(c));
    // Each line gets CR LF, the last one included. The text stays in code page 936; only the diff
    // is turned into UTF-8.
    for (const std::string& l : fixer.out) suggestion.text += l + kCrLf;

    std::vector<std::string> before;
    std::vector<std::string> after;
    // The old side is the decoded text, so a change of encoding appears in the changes and not as
    // a difference on every line.
    for (const std::string& l : lines.lines) before.push_back(utf8(l));
    for (const std::string& l : fixer.out) after.push_back(utf8(l));
    suggestion.diff = unifiedDiff(before, after, "config.ini", "config.suggested.ini");
    return suggestion;
}

}  // namespace vorn_host::config_fix
#include "tools/vorn_host/config_fix/meant_value.h"

#include <algorithm>

#include "hardware_vorn/connection/setting_rules.h"
#include "host/ini_file.h"
#include "platform/tooling.h"

namespace vorn_host::config_fix {

namespace {

// Code page 936's full-width forms of ASCII: 0xA3 then the ASCII byte with
// its high bit set; the lenticular brackets, which stand for [ and ].
constexpr unsigned char kFullWidthLead = 0xA3;
constexpr unsigned char kBracketLead = 0xA1;
constexpr unsigned char kOpenBracket = 0xBE;
constexpr unsigned char kCloseBracket = 0xBF;

constexpr std::size_t kLongestNumber = 10;  // digits of a 32-bit value
constexpr const char* kComPrefix = "COM";
constexpr const char* kBlanks = " \t\r\n\v\f";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isPlainNumber(const std::string& text) {
    const std::size_t sign = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    return text.size() > sign && text.size() - sign <= kLongestNumber &&
           std::all_of(text.begin() + static_cast<std::ptrdiff_t>(sign), text.end(), isDigit);
}

bool startsWithNumber(const std::string& text) {
    const std::size_t sign = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    return text.size() > sign && isDigit(text[sign]);
}

std::int32_t asTheHostReads(const std::string& text) {
    return static_cast<std::int32_t>(host_ini::parseIntValue(text));
}

}  // namespace

std::string asciiForFullWidth(const std::string& text, std::vector<std::string>* found) {
    std::string ascii;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ascii += text[i];
            continue;
        }
        const auto trail = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        char plain = 0;
        if (lead == kFullWidthLead && trail >= 0xA1 && trail <= 0xFE) {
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
        ++i;  // a double-byte character
    }
    return ascii;
}

std::optional<std::int32_t> meantValue(vorn::SettingId id, const std::string& text) {
    const std::string ascii = host_ini::trim(asciiForFullWidth(text, nullptr), kBlanks);
    std::string number = ascii.substr(0, ascii.find_first_of(";#"));
    number.erase(
        std::remove_if(number.begin(), number.end(),
                       [](char c) { return c == ',' || c == ' ' || c == '\t' || c == '_'; }),
        number.end());
    const std::string prefix = kComPrefix;
    if (number.size() > prefix.size() &&
        host_ini::foldName(number.substr(0, prefix.size())) == host_ini::foldName(prefix)) {
        number.erase(0, prefix.size());
    }
    if (isPlainNumber(number)) return asTheHostReads(number);
    if (startsWithNumber(ascii)) return asTheHostReads(ascii);
    const vorn::SettingRule* rule = vorn::settingRule(id);
    if (rule != nullptr && rule->unreadAdvice != nullptr) return std::nullopt;
    return vorn::kSettings[id].defaultValue;
}

bool readsAsWritten(const std::string& text, std::int32_t value) {
    const std::string number = host_ini::trim(text, kBlanks);
    return isPlainNumber(number) && std::stoll(number) == value;
}

}  // namespace vorn_host::config_fix

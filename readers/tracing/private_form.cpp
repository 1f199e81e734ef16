#include "readers/tracing/private_form.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "readers/trace_line/trace_line.h"
#include "readers/trace_line/trace_record.h"
#include "vendor/id_card_record.h"
#include "vendor/vrn_api.h"

namespace tracing {

namespace {

// "某" in code page 936: the placeholder of every two-byte character.
constexpr std::uint8_t kPlaceholderLead = 0xC4;
constexpr std::uint8_t kPlaceholderTrail = 0xB3;
constexpr std::size_t kDateDigits = 8;
constexpr std::size_t kShortDateDigits = 6;  // the old 15-digit number's YYMMDD
constexpr std::size_t kLongNumber = 18;
constexpr std::size_t kShortNumber = 15;
constexpr std::size_t kRegionDigits = 6;
constexpr int kFirstYear = 1950;
constexpr int kYears = 60;
constexpr int kPlainDays = 28;  // in every month

// Weights of the 17 digits for the check character (ISO 7064, MOD 11-2).
constexpr int kCheckWeights[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
constexpr const char* kCheckCharacters = "10X98765432";

const vendor::FieldLayout kBlockFields[] = {
    vendor::id_field::kName,      vendor::id_field::kSex,      vendor::id_field::kNation,
    vendor::id_field::kBirth,     vendor::id_field::kAddress,  vendor::id_field::kIdNumber,
    vendor::id_field::kAuthority, vendor::id_field::kValidity, vendor::id_field::kPhotoPath,
};

bool isLead(std::uint8_t byte) { return byte >= 0x81 && byte <= 0xFE; }
bool isTrail(std::uint8_t byte) { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; }
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool allDigits(const std::string& text) {
    for (char c : text) {
        if (!isDigit(c)) return false;
    }
    return !text.empty();
}

int daysIn(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

bool isValidDate(int year, int month, int day) {
    return month >= 1 && month <= 12 && day >= 1 && day <= daysIn(year, month);
}

int numberAt(const std::string& text, std::size_t from, std::size_t count) {
    return std::stoi(text.substr(from, count));
}

}  // namespace

Placeholders Placeholders::fresh() {
    std::random_device device;
    const auto now =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const std::uint64_t seed = (static_cast<std::uint64_t>(device()) << 32 | device()) ^ now;
    return Placeholders(seed);
}

int Placeholders::digit(int lowest) {
    return std::uniform_int_distribution<int>(lowest, 9)(random_);
}

std::string Placeholders::date(std::size_t digits) {
    const int year = kFirstYear + std::uniform_int_distribution<int>(0, kYears - 1)(random_);
    const int month = std::uniform_int_distribution<int>(1, 12)(random_);
    const int day = std::uniform_int_distribution<int>(1, kPlainDays)(random_);
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
    return std::string(text).substr(kDateDigits - digits);
}

std::string Placeholders::text(const std::string& cp936) {
    std::string out;
    out.reserve(cp936.size());
    for (std::size_t i = 0; i < cp936.size();) {
        const std::uint8_t byte = static_cast<std::uint8_t>(cp936[i]);
        if (isDigit(cp936[i])) {
            std::size_t run = i;
            while (run < cp936.size() && isDigit(cp936[run])) ++run;
            const std::size_t length = run - i;
            if (length == kDateDigits) {
                out += date(kDateDigits);
            } else {
                for (std::size_t k = 0; k < length; ++k) out += static_cast<char>('0' + digit());
            }
            i = run;
        } else if (std::isupper(byte)) {
            out += 'X';
            ++i;
        } else if (std::islower(byte)) {
            out += 'x';
            ++i;
        } else if (isLead(byte) && i + 1 < cp936.size() &&
                   isTrail(static_cast<std::uint8_t>(cp936[i + 1]))) {
            out += static_cast<char>(kPlaceholderLead);
            out += static_cast<char>(kPlaceholderTrail);
            i += 2;
        } else if (isLead(byte)) {
            // Half a character, as a cut field ends: half of the placeholder.
            out += static_cast<char>(kPlaceholderLead);
            ++i;
        } else {
            // Blanks and punctuation keep the shape (a "-" between dates,
            // the separators of a path); other bytes carry no text.
            out += cp936[i];
            ++i;
        }
    }
    return out;
}

std::string Placeholders::identityNumber(const std::string& original) {
    const std::size_t first = original.find_first_not_of(' ');
    const std::size_t last = original.find_last_not_of(' ');
    if (first == std::string::npos) return original;
    const std::string number = original.substr(first, last - first + 1);
    const bool longForm = number.size() == kLongNumber && allDigits(number.substr(0, 17)) &&
                          (isDigit(number[17]) || number[17] == 'X' || number[17] == 'x');
    const bool shortForm = number.size() == kShortNumber && allDigits(number);
    if (!longForm && !shortForm) return text(original);
    std::string made;
    do {
        made = std::string(1, static_cast<char>('0' + digit(1)));
        for (std::size_t k = 1; k < kRegionDigits; ++k) made += static_cast<char>('0' + digit());
        made += date(longForm ? kDateDigits : kShortDateDigits);
        for (int k = 0; k < 3; ++k) made += static_cast<char>('0' + digit());
        if (longForm) {
            char check = identityCheckCharacter(made);
            if (check == 'X' && number[17] == 'x') check = 'x';
            made += check;
        }
    } while (made == number);
    return original.substr(0, first) + made + original.substr(last + 1);
}

void Placeholders::hideLookup(std::uint8_t* buffer16) {
    for (int i = 0; i < vendor::kLookupBufferSize; ++i) {
        if (buffer16[i] == 0) continue;
        // 1..254 shifted past the original: never zero, never the same.
        const int other = std::uniform_int_distribution<int>(1, 254)(random_);
        buffer16[i] = static_cast<std::uint8_t>(other >= buffer16[i] ? other + 1 : other);
    }
}

void Placeholders::hideIdentityBlock(std::uint8_t* block) {
    for (const vendor::FieldLayout& field : kBlockFields) {
        char* start = reinterpret_cast<char*>(block + field.offset);
        const void* end = std::memchr(start, 0, field.width);
        const std::size_t length =
            end == nullptr ? field.width
                           : static_cast<std::size_t>(static_cast<const char*>(end) - start);
        const std::string original(start, length);
        const std::string placeholder = field.offset == vendor::id_field::kIdNumber.offset
                                            ? identityNumber(original)
                                            : text(original);
        std::memset(start, 0, field.width);
        std::memcpy(start, placeholder.data(), placeholder.size());
    }
}

namespace {

// The bytes of a buffer line's hex, when it is exactly size bytes.
bool bytesOf(const std::string& hex, std::size_t size, std::vector<std::uint8_t>& bytes) {
    if (hex.size() != size * 2) return false;
    bytes.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int value = 0;
        for (char c : {hex[i], hex[i + 1]}) {
            const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                              : c >= 'a' && c <= 'f'                      ? c - 'a' + 10
                              : c >= 'A' && c <= 'F'                      ? c - 'A' + 10
                                                                          : -1;
            if (digit < 0) return false;
            value = value * 16 + digit;
        }
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    return true;
}

// The line hidden; nullopt when it is a buffer line that cannot be read.
std::optional<std::string> hiddenLine(const std::string& line, Placeholders& placeholders) {
    const std::string indent = simulated::kFollowOnIndent;
    const std::string lookup = indent + simulated::kLookupKey + " ";
    const std::string block = indent + simulated::kBlockKey + " ";
    const bool isLookup = line.rfind(lookup, 0) == 0;
    if (!isLookup && line.rfind(block, 0) != 0) return line;
    const std::string hex = line.substr(isLookup ? lookup.size() : block.size());
    if (hex == simulated::kNullBuffer) return line;
    std::vector<std::uint8_t> bytes;
    const std::size_t size =
        isLookup ? static_cast<std::size_t>(vendor::kLookupBufferSize) : vendor::kIdCardRecordSize;
    if (!bytesOf(hex, size, bytes)) return std::nullopt;
    if (isLookup) {
        placeholders.hideLookup(bytes.data());
        return simulated::lookupLine(bytes.data()).substr(0, lookup.size() + size * 2);
    }
    placeholders.hideIdentityBlock(bytes.data());
    return simulated::blockLine(bytes.data()).substr(0, block.size() + size * 2);
}

}  // namespace

std::string privateTrace(const std::string& traceText, Placeholders& placeholders) {
    std::string out;
    std::size_t start = 0;
    while (start < traceText.size()) {
        std::size_t end = traceText.find('\n', start);
        const bool ended = end != std::string::npos;
        if (!ended) end = traceText.size();
        std::string line = traceText.substr(start, end - start);
        start = end + 1;
        const bool carriageReturn = !line.empty() && line.back() == '\r';
        if (carriageReturn) line.pop_back();
        const std::optional<std::string> hidden = hiddenLine(line, placeholders);
        if (!hidden) continue;
        out += *hidden + (carriageReturn ? "\r" : "") + (ended ? "\n" : "");
    }
    return out;
}

char identityCheckCharacter(const std::string& first17) {
    int sum = 0;
    for (std::size_t i = 0; i < 17; ++i) sum += (first17[i] - '0') * kCheckWeights[i];
    return kCheckCharacters[sum % 11];
}

bool isValidIdentityNumber(const std::string& number) {
    if (number.size() == kShortNumber && allDigits(number)) {
        return isValidDate(1900 + numberAt(number, 6, 2), numberAt(number, 8, 2),
                           numberAt(number, 10, 2));
    }
    if (number.size() != kLongNumber || !allDigits(number.substr(0, 17))) return false;
    const char check = static_cast<char>(std::toupper(static_cast<unsigned char>(number[17])));
    return check == identityCheckCharacter(number) &&
           isValidDate(numberAt(number, 6, 4), numberAt(number, 10, 2), numberAt(number, 12, 2));
}

}  // namespace tracing

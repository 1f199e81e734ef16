// kelGetPrivateProfileInt: KEL's own INI reader, after the Windows profile
// functions. The file is read afresh at every call, line by line:
//  - blanks around a line are dropped; empty lines and lines that open with
//    ';' or '#' are comments;
//  - "[name]" opens a section (text after "]" is ignored; a line without
//    "]" leaves no section open); a later header of the same name goes on
//    with that section;
//  - "key=value" in a section; the first such key wins;
//  - section and key names compare case-insensitively for ASCII letters;
//    a code page 936 double-byte character compares exactly;
//  - a UTF-8 byte order mark at the start is skipped.
#include <fstream>
#include <string>

#include "host/hardware.h"
#include "kel_internal.h"

namespace {

const char* const kLineBlanks = " \t\r\f\v";

std::string trimmed(const std::string& text) {
    const std::string::size_type first = text.find_first_not_of(kLineBlanks);
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(kLineBlanks) - first + 1);
}

bool isLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

char foldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(const std::string& a, const char* b) {
    std::string::size_type i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        if (isLeadByte(static_cast<unsigned char>(a[i]))) {
            // The lead byte and its trail byte, exactly.
            if (a[i] != b[i]) return false;
            if (++i == a.size() || b[i] == '\0') break;
            if (a[i] != b[i]) return false;
        } else if (foldAscii(a[i]) != foldAscii(b[i])) {
            return false;
        }
    }
    return i == a.size() && b[i] == '\0';
}

// As GetPrivateProfileInt reads a value: an optional sign, then the
// leading decimal digits; no digits give 0. The result wraps modulo 2^32,
// so "-1" gives 4294967295.
unsigned int valueOf(const std::string& value) {
    std::string::size_type i = 0;
    const bool negative = i < value.size() && value[i] == '-';
    if (i < value.size() && (value[i] == '-' || value[i] == '+')) ++i;
    unsigned int result = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        result = result * 10u + static_cast<unsigned int>(value[i] - '0');
    }
    return negative ? 0u - result : result;
}

// The value of key in section, or nothing when the file, section or key is
// missing.
bool findValue(std::ifstream& in, const char* section, const char* key, std::string& value) {
    std::string line;
    bool inSection = false;
    for (bool first = true; std::getline(in, line); first = false) {
        if (first && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
        line = trimmed(line);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            const std::string::size_type close = line.find(']');
            inSection =
                close != std::string::npos && sameName(trimmed(line.substr(1, close - 1)), section);
            continue;
        }
        const std::string::size_type equals = line.find('=');
        if (!inSection || equals == std::string::npos) continue;
        if (!sameName(trimmed(line.substr(0, equals)), key)) continue;
        value = trimmed(line.substr(equals + 1));
        return true;
    }
    return false;
}

}  // namespace

unsigned int kelGetPrivateProfileInt(const char* section, const char* key, int defaultValue,
                                     const char* file) {
    const unsigned int fallback = static_cast<unsigned int>(defaultValue);
    if (section == nullptr || key == nullptr || file == nullptr) return fallback;
    std::ifstream in(kel::nativePath(file), std::ios::binary);
    std::string value;
    if (!in || !findValue(in, section, key, value) || value.empty()) return fallback;
    return valueOf(value);
}

// The INI parser (host/ini_file.h).
#include "host/ini_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/code_page_936.h"
#include "platform/platform.h"
#include "platform/system_profile.h"
#include "platform/tooling.h"

namespace host_ini {

namespace {

// The blanks around a line, a name or a value (LF ends the line).
constexpr const char* kBlanks = " \t\r\v\f";

// strchr also finds the terminating NUL of blanks, so without the first test a NUL byte in the
// text would count as a blank.
bool isIn(char c, const char* blanks) { return c != '\0' && std::strchr(blanks, c) != nullptr; }
bool isBlank(char c) { return isIn(c, kBlanks); }

// [begin, end) of text without surrounding blanks.
void trimRange(const std::string& text, std::size_t& begin, std::size_t& end,
               const char* blanks = kBlanks) {
    // Both loops stop when begin meets end, so a range of blanks alone collapses to an empty one,
    // which parseIni recognises by begin == end.
    while (begin < end && isIn(text[begin], blanks)) {
        ++begin;
    }
    while (end > begin && isIn(text[end - 1], blanks)) {
        --end;
    }
}

// Position of c in [begin, end), or end. Never looks past the line, so a
// text of many lines stays linear to parse.
std::size_t findInLine(const std::string& text, char c, std::size_t begin, std::size_t end) {
    const auto first = text.begin() + static_cast<std::ptrdiff_t>(begin);
    const auto last = text.begin() + static_cast<std::ptrdiff_t>(end);
    // When c is absent std::find returns last, which makes the result exactly end; callers test
    // for that value.
    return begin + static_cast<std::size_t>(std::find(first, last, c) - first);
}

std::string trimmedCopy(const std::string& text, std::size_t begin, std::size_t end) {
    trimRange(text, begin, end);
    return text.substr(begin, end - begin);
}

// The lead byte carries the top bits and each later byte six more. U+4E2D takes the three-byte
// branch: 4 gives E4, 0x38 gives B8 and 0x2D gives AD.
void appendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

constexpr char kUtf16LeMark[] = "\xFF\xFE";

}  // namespace

std::string utf16ToUtf8(const std::string& units, bool bigEndian) {
    constexpr std::uint32_t kReplacement = 0xFFFD;
    // Reads two bytes from i, so i + 1 must be inside units; the loop condition and the i + 3 test
    // below see to that.
    auto unit = [&](std::size_t i) -> std::uint32_t {
        const auto a = static_cast<unsigned char>(units[i]);
        const auto b = static_cast<unsigned char>(units[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    std::string out;
    for (std::size_t i = 0; i + 1 < units.size(); i += 2) {
        std::uint32_t c = unit(i);
        // A high surrogate counts only with a low one right after it. D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600.
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < units.size() && unit(i + 2) >= 0xDC00 &&
            unit(i + 2) < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            // Steps over the low surrogate, which the loop would otherwise decode again as a lone
            // one.
            i += 2;
        } else if (c >= 0xD800 && c < 0xE000) {
            // Only this unit is consumed, so an ordinary character after a lone high surrogate is
            // still decoded.
            c = kReplacement;
        }
        appendUtf8(out, c);
    }
    return out;
}

std::string profileText(const std::string& bytes) {
    // Bytes shorter than the mark simply compare unequal, so an empty file passes through
    // unchanged.
    if (bytes.compare(0, 2, kUtf16LeMark) != 0) return bytes;
    return platform::utf8ToCp936(utf16ToUtf8(bytes.substr(2), false));
}

std::string foldName(const std::string& name) {
    std::string folded = name;
    // A double-byte character stays as it is: its trail byte may be a letter.
    for (std::size_t i = 0; i < folded.size(); i += platform::cp936::characterLength(folded, i)) {
        const unsigned char byte = static_cast<unsigned char>(folded[i]);
        // Lowering keeps the byte in ASCII and the length of the text the same, so the loop's step
        // stays right after the change and lookup may compare sizes before folding.
        if (platform::cp936::characterLength(folded, i) == 1 && byte >= 'A' && byte <= 'Z') {
            folded[i] = static_cast<char>(byte - 'A' + 'a');
        }
    }
    return folded;
}

std::string trim(const std::string& text, const char* blanks) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    trimRange(text, begin, end, blanks);
    return text.substr(begin, end - begin);
}

IniDocument parseIni(const std::string& text, Utf8Mark mark) {
    IniDocument document;
    std::size_t position = 0;
    if (mark == Utf8Mark::Skipped && text.compare(0, 3, "\xEF\xBB\xBF") == 0) position = 3;

    constexpr std::size_t kNoSection = static_cast<std::size_t>(-1);
    std::size_t current = kNoSection;  // index, as sections may reallocate
    while (position < text.size()) {
        std::size_t lineEnd = text.find('\n', position);
        if (lineEnd == std::string::npos) lineEnd = text.size();
        std::size_t begin = position;
        std::size_t end = lineEnd;  // a CR before the LF is a blank
        // For a last line without LF this lands one past the size, which ends the loop.
        position = lineEnd + 1;

        trimRange(text, begin, end);
        if (begin == end) continue;
        const char first = text[begin];
        if (first == ';' || first == '#') continue;

        if (first == '[') {
            const std::size_t close = findInLine(text, ']', begin + 1, end);
            if (close == end) continue;  // malformed header
            std::string name = trimmedCopy(text, begin + 1, close);
            std::string key = foldName(name);
            // The index holds folded names while the section keeps its first spelling. With [A],
            // [b], [a] the third header finds position 0, so its keys are appended to the entries
            // of [A].
            auto found = document.index.find(key);
            if (found == document.index.end()) {
                found = document.index.emplace(std::move(key), document.sections.size()).first;
                document.sections.push_back(IniSection{std::move(name), {}});
            }
            current = found->second;
            continue;
        }

        if (current == kNoSection) continue;  // before the first section
        const std::size_t equals = findInLine(text, '=', begin, end);
        if (equals == end) continue;
        std::string key = trimmedCopy(text, begin, equals);
        if (key.empty()) continue;
        // Only the first "=" splits the line: "a = b=c" stores key "a" and value "b=c". "a="
        // stores an empty value, which lookup returns as found, unlike a missing key.
        document.sections[current].entries.push_back(
            IniEntry{std::move(key), trimmedCopy(text, equals + 1, end)});
    }
    return document;
}

std::optional<IniDocument> readIniFile(const std::string& path, Utf8Mark mark) {
    // Only a regular file is read, and opening it never waits: a FIFO or a
    // device in the file's place reads as a missing file.
    const std::optional<std::string> content = platform::regularFileContent(path);
    if (!content) return std::nullopt;
    // Conversion must come before parsing: in UTF-16 each ASCII character carries a zero byte,
    // which the parser would take as part of names and values.
    return parseIni(profileText(*content), mark);
}

std::optional<std::string> profileValue(const std::string& path, const std::string& section,
                                        const std::string& key) {
    // The same guard as readIniFile's, before the system opens the file.
    const std::optional<std::string> content = platform::regularFileContent(path);
    if (!content) return std::nullopt;
    const platform::SystemProfileValue system = platform::systemProfileValue(path, section, key);
    // An answer from the system is final; the content read above is parsed only when the system
    // gives none.
    if (system.answered) return system.value;
    return lookup(parseIni(profileText(*content), Utf8Mark::OnLine1), section, key);
}

const IniSection* findSection(const IniDocument& document, const std::string& name) {
    auto found = document.index.find(foldName(name));
    // parseIni keeps index and sections in step, but both are public fields, so a document changed
    // elsewhere may hold a position past the end.
    if (found == document.index.end() || found->second >= document.sections.size()) {
        return nullptr;
    }
    // Points into document, so it is valid only while the document lives and its sections are not
    // added to or removed.
    return &document.sections[found->second];
}

std::optional<std::string> lookup(const IniDocument& document, const std::string& section,
                                  const std::string& key) {
    const IniSection* found = findSection(document, section);
    if (found == nullptr) return std::nullopt;
    const std::string folded = foldName(key);
    for (const IniEntry& entry : found->entries) {
        // Folding never changes the length, so the size test skips most unequal keys without
        // building a folded copy. The scan runs in file order, which is what makes the first
        // duplicate win.
        if (entry.key.size() == folded.size() && foldName(entry.key) == folded) {
            return entry.value;
        }
    }
    return std::nullopt;
}

unsigned int parseIntValue(const std::string& value) {
    std::size_t i = 0;
    // LF is tested separately because kBlanks leaves it out as the line end, while a value passed
    // in directly may contain it.
    while (i < value.size() && (isBlank(value[i]) || value[i] == '\n')) {
        ++i;
    }
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) {
        negative = value[i] == '-';
        ++i;
    }
    // Unsigned arithmetic wraps modulo 2^32 by definition: no overflow.
    std::uint32_t result = 0;
    while (i < value.size() && value[i] >= '0' && value[i] <= '9') {
        result = result * 10u + static_cast<std::uint32_t>(value[i] - '0');
        ++i;
    }
    // Negation wraps as well: "-5" gives 4294967291, the bit pattern of -5 in a 32-bit int.
    if (negative) result = 0u - result;
    return result;
}

}  // namespace host_ini

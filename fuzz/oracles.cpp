#include "fuzz/oracles.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "vendor/id_card_record.h"

namespace oracle {

namespace {

constexpr const char* kIniBlanks = " \t\r\v\f";
constexpr const char* kFieldBlanks = " \t\r\n\v\f";
constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::uint64_t kModulus = std::uint64_t{1} << 32;

bool isOneOf(char c, const char* set) { return c != '\0' && std::strchr(set, c) != nullptr; }

std::string stripped(const std::string& text, const char* blanks) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isOneOf(text[begin], blanks)) ++begin;
    while (end > begin && isOneOf(text[end - 1], blanks)) --end;
    return text.substr(begin, end - begin);
}

bool isLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
bool isTrail(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

// One list entry per field, in list order, up to the validity.
constexpr vendor::FieldLayout kEntryFields[] = {
    vendor::id_field::kName,      vendor::id_field::kSex,      vendor::id_field::kNation,
    vendor::id_field::kBirth,     vendor::id_field::kIdNumber, vendor::id_field::kAddress,
    vendor::id_field::kAuthority,
};
constexpr std::size_t kEntryCount = 13;

std::string fieldBytes(const std::uint8_t* block, vendor::FieldLayout field) {
    std::string text;
    for (std::size_t i = 0; i < field.width && block[field.offset + i] != 0; ++i) {
        text += static_cast<char>(block[field.offset + i]);
    }
    return text;
}

}  // namespace

bool isDoubleByteAt(const std::string& text, std::size_t i) {
    return i + 1 < text.size() && isLead(static_cast<unsigned char>(text[i])) &&
           isTrail(static_cast<unsigned char>(text[i + 1]));
}

std::string stripped(const std::string& text) { return stripped(text, kFieldBlanks); }

void require(bool condition, const char* property) {
    if (condition) return;
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}

std::vector<IniLine> iniLines(const std::string& text) {
    std::vector<IniLine> lines;
    std::string body = text.rfind(kByteOrderMark, 0) == 0 ? text.substr(3) : text;
    bool inSection = false;
    std::string section;
    std::size_t start = 0;
    while (start < body.size()) {
        std::size_t stop = body.find('\n', start);
        if (stop == std::string::npos) stop = body.size();
        const std::string line = stripped(body.substr(start, stop - start), kIniBlanks);
        start = stop + 1;
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            const std::size_t close = line.find(']');
            if (close != std::string::npos) {
                section = stripped(line.substr(1, close - 1), kIniBlanks);
                inSection = true;
            }
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!inSection || equals == std::string::npos) continue;
        IniLine entry{section, stripped(line.substr(0, equals), kIniBlanks),
                      stripped(line.substr(equals + 1), kIniBlanks)};
        if (!entry.key.empty()) lines.push_back(entry);
    }
    return lines;
}

std::string foldedName(const std::string& name) {
    std::string folded;
    bool afterLead = false;
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (!afterLead && byte >= 'A' && byte <= 'Z') c = static_cast<char>(byte + ('a' - 'A'));
        afterLead = !afterLead && isLead(byte);
        folded += c;
    }
    return folded;
}

std::optional<std::string> iniValue(const std::vector<IniLine>& lines, const std::string& section,
                                    const std::string& key) {
    const std::string s = foldedName(section);
    const std::string k = foldedName(key);
    for (const IniLine& line : lines) {
        if (foldedName(line.section) == s && foldedName(line.key) == k) return line.value;
    }
    return std::nullopt;
}

std::uint32_t profileInt(const std::optional<std::string>& value, int defaultValue) {
    if (!value || value->empty()) return static_cast<std::uint32_t>(defaultValue);
    std::size_t i = 0;
    while (i < value->size() && isOneOf((*value)[i], kFieldBlanks)) ++i;
    const bool negative = i < value->size() && (*value)[i] == '-';
    if (i < value->size() && ((*value)[i] == '-' || (*value)[i] == '+')) ++i;
    std::uint64_t magnitude = 0;
    for (; i < value->size() && (*value)[i] >= '0' && (*value)[i] <= '9'; ++i) {
        magnitude = (magnitude * 10 + static_cast<std::uint64_t>((*value)[i] - '0')) % kModulus;
    }
    return static_cast<std::uint32_t>(negative ? (kModulus - magnitude) % kModulus : magnitude);
}

std::vector<std::string> identityEntries(const std::uint8_t* block) {
    std::vector<std::string> entries;
    for (const vendor::FieldLayout& field : kEntryFields) {
        entries.push_back(stripped(fieldBytes(block, field), kFieldBlanks));
    }
    // "start-end" with exactly one "-" gives two entries; anything else is
    // the whole text and an empty end.
    const std::string validity =
        stripped(fieldBytes(block, vendor::id_field::kValidity), kFieldBlanks);
    const std::size_t dash = validity.find('-');
    if (dash != std::string::npos && validity.find('-', dash + 1) == std::string::npos) {
        entries.push_back(validity.substr(0, dash));
        entries.push_back(validity.substr(dash + 1));
    } else {
        entries.push_back(validity);
        entries.emplace_back();
    }
    entries.resize(kEntryCount);
    return entries;
}

std::string photoPath(const std::uint8_t* block) {
    return fieldBytes(block, vendor::id_field::kPhotoPath);
}

void requirePhotoName(const std::string& name, const std::string& identityNumber) {
    const std::string prefix = "img\\P";
    const std::string suffix = ".bmp";
    require(name.size() == prefix.size() + identityNumber.size() + suffix.size(),
            "photo name: one byte for each byte of the number");
    require(name.compare(0, prefix.size(), prefix) == 0, "photo name starts with img\\P");
    require(name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0,
            "photo name ends with .bmp");
    const std::string file = name.substr(prefix.size(), identityNumber.size());
    for (std::size_t i = 0; i < file.size(); ++i) {
        const auto original = static_cast<unsigned char>(identityNumber[i]);
        if (isDoubleByteAt(identityNumber, i)) {
            require(file[i] == identityNumber[i] && file[i + 1] == identityNumber[i + 1],
                    "photo name keeps a double-byte character whole");
            ++i;
            continue;
        }
        const bool forbidden =
            original < 0x20 || isOneOf(static_cast<char>(original), "<>:\"/\\|?*");
        require(file[i] == (forbidden ? '_' : identityNumber[i]),
                "photo name: a refused character becomes _, every other byte stays");
    }
}

}  // namespace oracle

/*
 * Works out expected results straight from raw bytes, and aborts the process when a compared
 * property fails. INI text is cut by iniLines into section, key and value records, which iniValue
 * then searches under folded names. A card block passes through fieldBytes and blank stripping
 * into a list of entries, which entriesAfter joins to a caller's list. The layout and photo name
 * checks report through require. Besides constant tables nothing is kept between calls, so no
 * order of calls is needed.
 */
#include "fuzz/oracles.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "vendor/id_card_record.h"

namespace oracle {

namespace {

// No \n here, since lines are already cut at it; \r is included so that CRLF files read the same.
constexpr const char* kIniBlanks = " \t\r\v\f";
constexpr const char* kFieldBlanks = " \t\r\n\v\f";
constexpr const char* kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::uint64_t kModulus = std::uint64_t{1} << 32;

// strchr also finds the terminating zero of the set, so without the first test a zero byte would
// count as a blank.
bool isOneOf(char c, const char* set) { return c != '\0' && std::strchr(set, c) != nullptr; }

std::string stripped(const std::string& text, const char* blanks) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isOneOf(text[begin], blanks)) ++begin;
    while (end > begin && isOneOf(text[end - 1], blanks)) --end;
    return text.substr(begin, end - begin);
}

// Takes an unsigned char because a plain char may be signed, and 0x81 would then compare as
// negative.
bool isLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
bool isTrail(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

// The identity block as the reader's documentation lays it out: written
// here on its own, not taken from vendor/id_card_record.h, so that a change
// of the plug-in's layout shows.
struct Field {
    const char* name;
    std::size_t offset;
    std::size_t width;
};
// Offsets and widths are in bytes, and each field starts where the one before ends: 0 + 30 = 30,
// and so on to 240 + 1024 = 1264, the block size.
constexpr Field kName{"name", 0, 30};
constexpr Field kSex{"sex", 30, 6};
constexpr Field kNation{"nation", 36, 20};
constexpr Field kBirth{"date of birth", 56, 16};
constexpr Field kAddress{"address", 72, 70};
constexpr Field kIdNumber{"identity number", 142, 36};
constexpr Field kAuthority{"issuing authority", 178, 30};
constexpr Field kValidity{"validity", 208, 32};
constexpr Field kPhotoPath{"photo path", 240, 1024};
constexpr std::size_t kBlockSize = 1264;

// One list entry per field, in list order, up to the validity.
constexpr Field kEntryFields[] = {kName, kSex, kNation, kBirth, kIdNumber, kAddress, kAuthority};
constexpr std::size_t kEntryCount = 13;
// The entries a read appends before the list is padded.
constexpr std::size_t kReadEntryCount = 10;

// A field that fills its whole width has no zero at its end, so the width is tested before the
// byte is read.
std::string fieldBytes(const std::uint8_t* block, Field field) {
    std::string text;
    for (std::size_t i = 0; i < field.width && block[field.offset + i] != 0; ++i) {
        text += static_cast<char>(block[field.offset + i]);
    }
    return text;
}

}  // namespace

// Looks at this one pair only. A trail byte can also lie in the lead range, so callers must walk
// from the start and step over both bytes.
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

std::vector<IniLine> iniLines(const std::string& text, bool markSkipped) {
    std::vector<IniLine> lines;
    // rfind with position 0 matches at the very start only. When the mark is kept, a "[" right
    // after it is not the line's first character, so that header is not recognised.
    std::string body = markSkipped && text.rfind(kByteOrderMark, 0) == 0 ? text.substr(3) : text;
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
            // A header without "]" is skipped and the section before it stays in force; text after
            // the first "]" is ignored.
            if (close != std::string::npos) {
                section = stripped(line.substr(1, close - 1), kIniBlanks);
                // A flag apart from the name, because "[]" opens a section whose name is empty and
                // its keys still count.
                inSection = true;
            }
            continue;
        }
        // The first "=" splits the line: "a=b=c" gives key "a" and value "b=c".
        const std::size_t equals = line.find('=');
        if (!inSection || equals == std::string::npos) continue;
        IniLine entry{section, stripped(line.substr(0, equals), kIniBlanks),
                      stripped(line.substr(equals + 1), kIniBlanks)};
        // "=x" is dropped, while "x=" is kept with an empty value.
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
        // A byte that follows a lead byte is never taken as a lead itself. In 0x81 0x41 0x41 the
        // first 0x41 stays and the second becomes "a".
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
    // A value of blanks alone is not empty, so it reads as 0 and not as the default.
    if (!value || value->empty()) return static_cast<std::uint32_t>(defaultValue);
    std::size_t i = 0;
    while (i < value->size() && isOneOf((*value)[i], kFieldBlanks)) ++i;
    const bool negative = i < value->size() && (*value)[i] == '-';
    if (i < value->size() && ((*value)[i] == '-' || (*value)[i] == '+')) ++i;
    std::uint64_t magnitude = 0;
    for (; i < value->size() && (*value)[i] >= '0' && (*value)[i] <= '9'; ++i) {
        // Reducing at each digit keeps the sum far inside 64 bits however many digits follow:
        // 4294967297 ends as 1.
        magnitude = (magnitude * 10 + static_cast<std::uint64_t>((*value)[i] - '0')) % kModulus;
    }
    // "-1" gives 4294967295; for "-0" the outer remainder brings 2^32 back to 0.
    return static_cast<std::uint32_t>(negative ? (kModulus - magnitude) % kModulus : magnitude);
}

std::vector<std::string> identityEntries(const std::uint8_t* block) {
    std::vector<std::string> entries;
    // The identity number comes before the address here, the reverse of the block, which puts it
    // at kIdentityNumberEntry.
    for (const Field& field : kEntryFields) {
        entries.push_back(stripped(fieldBytes(block, field), kFieldBlanks));
    }
    // "start-end" with exactly one "-" gives two entries; anything else is
    // the whole text and an empty end.
    const std::string validity = stripped(fieldBytes(block, kValidity), kFieldBlanks);
    const std::size_t dash = validity.find('-');
    if (dash != std::string::npos && validity.find('-', dash + 1) == std::string::npos) {
        // The halves are not stripped again, so blanks next to the dash stay.
        entries.push_back(validity.substr(0, dash));
        entries.push_back(validity.substr(dash + 1));
    } else {
        entries.push_back(validity);
        entries.emplace_back();
    }
    // Seven fields and two validity parts make nine entries; the last four are empty.
    entries.resize(kEntryCount);
    return entries;
}

std::string photoPath(const std::uint8_t* block) { return fieldBytes(block, kPhotoPath); }

// readEntries must hold at least ten entries. An empty caller list is padded from 10 to 13, while
// one of five ends at 15 with no padding.
std::vector<std::string> entriesAfter(const std::vector<std::string>& caller,
                                      const std::vector<std::string>& readEntries) {
    std::vector<std::string> list = caller;
    list.insert(list.end(), readEntries.begin(),
                readEntries.begin() + static_cast<std::ptrdiff_t>(kReadEntryCount));
    if (list.size() < kEntryCount) list.resize(kEntryCount);
    return list;
}

void requireRecordLayout() {
    namespace f = vendor::id_field;
    const std::pair<Field, vendor::FieldLayout> pairs[] = {
        {kName, f::kName},           {kSex, f::kSex},           {kNation, f::kNation},
        {kBirth, f::kBirth},         {kAddress, f::kAddress},   {kIdNumber, f::kIdNumber},
        {kAuthority, f::kAuthority}, {kValidity, f::kValidity}, {kPhotoPath, f::kPhotoPath},
    };
    for (const auto& pair : pairs) {
        if (pair.first.offset != pair.second.offset || pair.first.width != pair.second.width) {
            std::fprintf(
                stderr,
                "vendor/id_card_record.h: %s at %zu, %zu wide; documented at %zu, %zu wide\n",
                pair.first.name, pair.second.offset, pair.second.width, pair.first.offset,
                pair.first.width);
            require(false, "the plug-in's block layout is the documented one");
        }
    }
    require(vendor::kIdCardRecordSize == kBlockSize, "the plug-in's block is 1264 bytes");
}

namespace {

// The names Windows keeps for devices, with any extension.
const char* const kDeviceNames[] = {"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4",
                                    "COM5", "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3",
                                    "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};

// Whether Windows takes the file name for a device: the part before the
// first dot, trailing spaces dropped, is one of them in any case.
bool isDeviceName(const std::string& fileName) {
    std::string stem = fileName.substr(0, fileName.find('.'));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    for (char& c : stem) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    for (const char* device : kDeviceNames) {
        if (stem == device) return true;
    }
    return false;
}

}  // namespace

void requirePhotoName(const std::string& name, const std::string& identityNumber) {
    // The name's form as documented, not taken from the plug-in: a change of
    // its format fails at the seeds' replay, to be made here as well.
    const std::string prefix = "img\\P";
    const std::string suffix = ".bmp";
    // Checked first, so the positions computed below stay inside name.
    require(name.size() == prefix.size() + identityNumber.size() + suffix.size(),
            "photo name: one byte for each byte of the number");
    require(name.compare(0, prefix.size(), prefix) == 0, "photo name starts with img\\P");
    require(name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0,
            "photo name ends with .bmp");
    std::string expected = identityNumber;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (isDoubleByteAt(identityNumber, i)) {
            // With the loop's own step this passes both bytes. A trail byte may equal "\" (0x5C)
            // or "|" (0x7C) and must stay.
            ++i;
            continue;
        }
        const auto original = static_cast<unsigned char>(identityNumber[i]);
        if (original < 0x20 || isOneOf(static_cast<char>(original), "<>:\"/\\|?*")) {
            expected[i] = '_';
        }
    }
    const std::string fileName = "P" + expected + suffix;
    // Number "RN" would make PRN.bmp, so P_N.bmp is expected. expected is not empty here, as "P"
    // alone is no device name.
    if (isDeviceName(fileName)) expected[0] = '_';
    require(name.substr(prefix.size(), identityNumber.size()) == expected,
            "photo name: a refused character becomes _, a device name loses its first "
            "character to _, every other byte stays");
    require(!isDeviceName(name.substr(prefix.size() - 1)), "photo name is no device name");
}

}  // namespace oracle

#include "hardware_vorn/reading/card_records.h"

#include <cstring>

#include "hardware_vorn/diagnostics/plugin_log.h"
#include "host/vorn_binding.h"
#include "platform/code_page_936.h"
#include "platform/platform.h"

namespace vorn {

namespace {

constexpr const char* kCardNumberFormat = "%010u";
constexpr const char* kPhotoNameFormat = "img\\P%s.bmp";
constexpr const char* kPhotoNumberPlace = "%s";
constexpr const char* kValiditySeparator = "-";
constexpr char kPathCharReplacement = '_';
constexpr std::size_t kEmNumberOffset = 1;
constexpr std::size_t kNumberPlaceholdersBefore = 4;
constexpr std::size_t kNumberPlaceholdersAfter = 5;

std::string cardNumberText(std::uint32_t number) {
    return binding::formatText(kCardNumberFormat, static_cast<unsigned int>(number));
}

std::string trimmedField(const IdCardRecord& record, vendor::FieldLayout field) {
    return binding::trimBlanks(fieldText(record, field));
}

void appendEmpty(CardFieldList& fields, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) fields.emplace_back(EMPTY);
}

// Start and end of the validity text; the whole text and an empty end
// unless it splits into exactly two parts.
void appendValidity(CardFieldList& fields, const std::string& validity) {
    const std::vector<std::string> parts = binding::splitParts(validity, kValiditySeparator);
    if (!validity.empty() && parts.size() == 2) {
        fields.push_back(parts[0]);
        fields.push_back(parts[1]);
    } else {
        fields.push_back(validity);
        fields.emplace_back(EMPTY);
    }
}

// Characters that Windows refuses in a file name: the nine reserved ones and
// the control characters.
constexpr const char* kForbiddenNameCharacters = "<>:\"/\\|?*";
constexpr unsigned char kFirstPrintable = 0x20;

bool isForbiddenInFileName(unsigned char c) {
    return c < kFirstPrintable || std::strchr(kForbiddenNameCharacters, c) != nullptr;
}

// Names that Windows keeps for devices, whatever extension follows: a file
// called PRN.bmp is the printer. Compared without regard to ASCII case.
constexpr const char* kReservedDeviceNames[] = {
    "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",
    "COM8", "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
constexpr char kFolderSeparator = '\\';
constexpr char kExtensionDot = '.';
constexpr char kSpace = ' ';

bool equalsIgnoringAsciiCase(const std::string& text, const char* name) {
    const std::size_t length = std::strlen(name);
    if (text.size() != length) return false;
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : text[i];
        if (upper != name[i]) return false;
    }
    return true;
}

// Where the file name of a path starts: after its last "\", read as code
// page 936 characters (a trail byte 0x5C is no separator).
std::size_t fileNameStart(const std::string& path) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < path.size(); i += platform::cp936::characterLength(path, i)) {
        if (path[i] == kFolderSeparator) start = i + 1;
    }
    return start;
}

// Whether Windows takes the file a path names for a device: the name up to
// its first dot, without trailing spaces, is a reserved one.
bool namesADevice(const std::string& path) {
    std::string stem = path.substr(fileNameStart(path));
    stem = stem.substr(0, stem.find(kExtensionDot));
    while (!stem.empty() && stem.back() == kSpace) stem.pop_back();
    for (const char* device : kReservedDeviceNames) {
        if (equalsIgnoringAsciiCase(stem, device)) return true;
    }
    return false;
}

constexpr const char* kBitmapSignature = "BM";
constexpr std::size_t kBitmapSignatureSize = 2;

// Only a regular file that starts as a bitmap is moved: the vendor's path may
// name a folder, the configuration or any other file of the site, or a link,
// which moved would put a link to a file outside the site into img. Why the
// file is not moved, for the log; null when it is a bitmap.
const char* notABitmapFile(const std::string& path) {
    if (path.empty()) return "no source";
    const std::optional<std::string> prefix =
        platform::regularFilePrefix(path, kBitmapSignatureSize, platform::Links::Refuse);
    if (!prefix) return platform::regularFilePrefix(path, 0) ? "a link" : "no such file";
    return *prefix == kBitmapSignature ? nullptr : "not a bitmap";
}

constexpr char kMask = '*';

// The host's answer is logged as it is; whether the move happened is told by
// the source, which a refused move leaves in place. Looked at only for the log.
void noteMove(const std::string& source, const std::string& name, int result) {
    if (!log::on(log::Level::Failures)) return;
    if (platform::regularFilePrefix(source, 0)) {
        log::note(log::Level::Failures, "photo-not-moved", "name", loggedPhotoName(name), "reason",
                  "move refused", "result", result);
    } else {
        log::note(log::Level::Decisions, "photo-moved", "name", loggedPhotoName(name), "result",
                  result);
    }
}

}  // namespace

std::string loggedPhotoName(const std::string& name) {
    // The number stands where the name's format places it.
    const std::string format = kPhotoNameFormat;
    const std::size_t prefix = format.find(kPhotoNumberPlace);
    const std::size_t suffix = format.size() - prefix - std::strlen(kPhotoNumberPlace);
    const std::string number = name.substr(prefix, name.size() - prefix - suffix);
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < number.size(); i += platform::cp936::characterLength(number, i)) {
        starts.push_back(i);
    }
    const bool partly = starts.size() >= kShortestPartlyShown;
    const std::size_t maskFrom = partly ? kShownAtStart : 0;
    const std::size_t maskTo = partly ? starts.size() - kShownAtEnd : starts.size();
    std::string masked = name.substr(0, prefix);
    for (std::size_t c = 0; c < starts.size(); ++c) {
        const std::size_t end = c + 1 < starts.size() ? starts[c + 1] : number.size();
        if (c >= maskFrom && c < maskTo) {
            masked += kMask;
        } else {
            masked.append(number, starts[c], end - starts[c]);
        }
    }
    return masked + name.substr(name.size() - suffix);
}

std::string emCardNumber(const CardLookupBuffer& buffer) {
    std::uint32_t networkOrder = 0;
    std::memcpy(&networkOrder, buffer.bytes + kEmNumberOffset, sizeof networkOrder);
    return cardNumberText(platform::networkToHost32(networkOrder));
}

std::string mifareCardNumber(const CardLookupBuffer& buffer) {
    const std::uint8_t* b = buffer.bytes;
    const std::uint32_t number =
        static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
        static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    return cardNumberText(number);
}

std::string fieldText(const IdCardRecord& record, vendor::FieldLayout field) {
    const char* start = reinterpret_cast<const char*>(record.bytes + field.offset);
    const void* end = std::memchr(start, 0, field.width);
    const std::size_t length = end != nullptr
                                   ? static_cast<std::size_t>(static_cast<const char*>(end) - start)
                                   : field.width;
    return std::string(start, length);
}

void padFields(CardFieldList& fields) {
    while (fields.size() < kCardFieldCount) fields.emplace_back(EMPTY);
}

void appendIdentityEntries(CardFieldList& fields, const CardFieldList& readFields) {
    fields.insert(fields.end(), readFields.begin(), readFields.begin() + kIdentityEntryCount);
    padFields(fields);
}

void appendNumberFields(CardFieldList& fields, const std::string& cardNumber) {
    appendEmpty(fields, kNumberPlaceholdersBefore);
    fields.push_back(cardNumber);
    appendEmpty(fields, kNumberPlaceholdersAfter);
    padFields(fields);
}

std::string appendIdentityFields(CardFieldList& fields, const IdCardRecord& record) {
    namespace f = vendor::id_field;
    const std::string identityNumber = trimmedField(record, f::kIdNumber);
    fields.push_back(trimmedField(record, f::kName));
    fields.push_back(trimmedField(record, f::kSex));
    fields.push_back(trimmedField(record, f::kNation));
    fields.push_back(trimmedField(record, f::kBirth));
    fields.push_back(identityNumber);
    fields.push_back(trimmedField(record, f::kAddress));
    fields.push_back(trimmedField(record, f::kAuthority));
    appendValidity(fields, trimmedField(record, f::kValidity));
    fields.emplace_back(EMPTY);
    padFields(fields);
    return identityNumber;
}

std::string safeFileNamePart(const std::string& text) {
    std::string safe = text;
    for (std::size_t i = 0; i < safe.size(); i += platform::cp936::characterLength(safe, i)) {
        // Both bytes of a double-byte character stay as they are.
        if (platform::cp936::characterLength(safe, i) == 1 &&
            isForbiddenInFileName(static_cast<unsigned char>(safe[i]))) {
            safe[i] = kPathCharReplacement;
        }
    }
    return safe;
}

std::string photoFileName(const std::string& identityNumber) {
    std::string number = safeFileNamePart(identityNumber);
    std::string name = binding::formatText(kPhotoNameFormat, number.c_str());
    // A number that makes a device name ("RN" gives PRN) loses its first
    // character as a refused one does, so the name is a plain file again.
    if (namesADevice(name) && !number.empty()) {
        number[0] = kPathCharReplacement;
        name = binding::formatText(kPhotoNameFormat, number.c_str());
    }
    return name;
}

std::string handOverPhoto(const HeadFileName& headFileName, const std::string& identityNumber,
                          const IdCardRecord& record) {
    std::string name = photoFileName(identityNumber);
    headFileName.set(name);
    const std::string source = fieldText(record, vendor::id_field::kPhotoPath);
    // A failed or refused move is ignored: the vendor's file stays where it is.
    if (const char* reason = notABitmapFile(source)) {
        if (log::on(log::Level::Failures)) {
            log::note(log::Level::Failures, "photo-not-moved", "name", loggedPhotoName(name),
                      "reason", reason);
        }
        return name;
    }
    noteMove(source, name, binding::moveFile(source, name, true));
    return name;
}

void raiseReadEvent(const ReadEventOrigin& origin, CardFieldList& fields, std::string& photoName) {
    ReadEventOrigin sent = origin;
    const OwnReadEvent inside(photoName);
    binding::notifyEvent(kReadEvent, &sent, &fields);
}

}  // namespace vorn

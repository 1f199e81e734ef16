// What a read yields: card-number texts, the identity field list, the photo
// name and hand-over, and event 1002.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hardware_vorn/reading/head_file_name.h"
#include "host/hardware.h"
#include "vendor/id_card_record.h"
#include "vendor/vrn_api.h"

namespace vorn {

using CardFieldList = std::vector<std::string>;

constexpr std::size_t kCardFieldCount = 13;
// The entries an identity read appends before the list is padded: seven
// fields, the two validity parts and one empty entry.
constexpr std::size_t kIdentityEntryCount = 10;
constexpr int kReadEvent = 1002;

// The 16 bytes that VRN_LookupCard fills.
struct CardLookupBuffer {
    std::uint8_t bytes[vendor::kLookupBufferSize];
};

// The 2048 bytes that VRN_ReadMefire fills; the identity data block is its
// first 1264 bytes.
struct IdentityReadBuffer {
    std::uint8_t bytes[vendor::kIdentityBufferSize];
};

// A view of an identity data block of vendor::kIdCardRecordSize bytes.
struct IdCardRecord {
    const std::uint8_t* bytes;
};

// What event 1002 carries in its integer parameter: the reader that read.
struct ReadEventOrigin {
    IHardware* hardware;
    ItfCardReader2nd* reader2nd;
};

// Ten decimal digits, zero-padded.
std::string emCardNumber(const CardLookupBuffer& buffer);
std::string mifareCardNumber(const CardLookupBuffer& buffer);

// A field's text up to its first zero byte, never past its width.
std::string fieldText(const IdCardRecord& record, vendor::FieldLayout field);

void appendNumberFields(CardFieldList& fields, const std::string& cardNumber);
// Appends the identity entries and returns the trimmed identity number.
std::string appendIdentityFields(CardFieldList& fields, const IdCardRecord& record);
// Pads with empty entries to 13; never removes any.
void padFields(CardFieldList& fields);
// Appends the identity entries of a list that appendIdentityFields filled
// from empty to fields, and pads: the same as decoding the block again into
// fields.
void appendIdentityEntries(CardFieldList& fields, const CardFieldList& readFields);

// The text with every character that Windows refuses in a file name made
// "_"; double-byte characters of code page 936 are kept whole.
std::string safeFileNamePart(const std::string& text);
// "img\P<number>.bmp", always one valid file name directly inside img that
// Windows does not take for a device.
std::string photoFileName(const std::string& identityNumber);
// A photo name as the log writes it: the identity number masked, one "*"
// for each code page 936 character; a number of kShortestPartlyShown
// characters or more keeps its first kShownAtStart and its last kShownAtEnd.
std::string loggedPhotoName(const std::string& photoName);
// An identity number (18 characters, or 15 on the oldest cards) keeps its
// region and its last two characters in the log: enough to tell reads
// apart, not to tell whose. vorn-host's support file says so.
constexpr std::size_t kShortestPartlyShown = 15;
constexpr std::size_t kShownAtStart = 6;
constexpr std::size_t kShownAtEnd = 2;
// Records the photo name as the head file name and moves the vendor's
// photo there, when the vendor's path names a regular bitmap file (not a
// link). The name comes from this read's identity number; it is returned.
std::string handOverPhoto(const HeadFileName& headFileName, const std::string& identityNumber,
                          const IdCardRecord& record);

// Tells the host's event bus about the read (the caller has found the event
// switched on). The origin and the list are valid only until notify returns;
// meanwhile the reader's getHeadFileName gives this thread photoName, which
// the thread's own reads inside the listeners write.
void raiseReadEvent(const ReadEventOrigin& origin, CardFieldList& fields, std::string& photoName);

}  // namespace vorn

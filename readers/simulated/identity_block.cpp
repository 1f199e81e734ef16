/*
 * Lays out an identity record as fixed-width fields at the offsets of the vendor layout.
 * fillIdentityBlock converts each listed text to code page 936 and hands it to putField, which
 * fills the field's whole width; the photo path goes in last, unconverted. Bytes outside these
 * fields keep what the caller put there.
 */
#include "readers/simulated/identity_block.h"

#include <algorithm>
#include <cstring>

#include "platform/tooling.h"
#include "vendor/vrn_api.h"

namespace simulated {

static_assert(vendor::kIdCardRecordSize <= static_cast<std::size_t>(vendor::kIdentityBufferSize),
              "the record fits the buffer of VRN_ReadMefire");
static_assert(vendor::id_field::kPhotoPath.offset + vendor::id_field::kPhotoPath.width ==
                  vendor::kIdCardRecordSize,
              "the photo path ends the record");

void putField(std::uint8_t* block, vendor::FieldLayout layout, const std::string& bytes,
              FieldEnd end) {
    std::uint8_t* field = block + layout.offset;
    // A width of 8 holds at most 7 bytes of text here, as the last is kept for the zero; the other
    // branch may use all 8.
    if (end == FieldEnd::kZero) {
        const std::size_t length = std::min(bytes.size(), layout.width - 1);
        std::memcpy(field, bytes.data(), length);
        std::memset(field + length, 0, layout.width - length);
    } else {
        const std::size_t length = std::min(bytes.size(), layout.width);
        std::memcpy(field, bytes.data(), length);
        std::memset(field + length, kFieldFiller, layout.width - length);
    }
}

void fillIdentityBlock(std::uint8_t* block, const std::map<std::string, std::string>& utf8Fields,
                       const std::string& photoPath, FieldEnd end) {
    for (const IdentityFieldRule& rule : kIdentityFields) {
        const auto found = utf8Fields.find(rule.key);
        // A key absent from the map still overwrites its field, with zeros or filler throughout.
        const std::string text =
            found == utf8Fields.end() ? std::string() : platform::utf8ToCp936(found->second);
        putField(block, rule.layout, text, end);
    }
    putField(block, vendor::id_field::kPhotoPath, photoPath, end);
}

}  // namespace simulated

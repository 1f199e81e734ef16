// Fills the identity data block of VRN_ReadMefire from the scenario's
// fields, at the offsets and widths of vendor/id_card_record.h.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "vendor/id_card_record.h"

namespace simulated {

namespace id_key {
constexpr const char* kName = "id.name";
constexpr const char* kSex = "id.sex";
constexpr const char* kNation = "id.nation";
constexpr const char* kBirth = "id.birth";
constexpr const char* kAddress = "id.address";
constexpr const char* kNumber = "id.number";
constexpr const char* kAuthority = "id.authority";
constexpr const char* kValidity = "id.validity";
}  // namespace id_key

struct IdentityFieldRule {
    const char* key;  // scenario key
    vendor::FieldLayout layout;
};

// The text fields of the block, in the order of the layout.
constexpr IdentityFieldRule kIdentityFields[] = {
    {id_key::kName, vendor::id_field::kName},
    {id_key::kSex, vendor::id_field::kSex},
    {id_key::kNation, vendor::id_field::kNation},
    {id_key::kBirth, vendor::id_field::kBirth},
    {id_key::kAddress, vendor::id_field::kAddress},
    {id_key::kNumber, vendor::id_field::kIdNumber},
    {id_key::kAuthority, vendor::id_field::kAuthority},
    {id_key::kValidity, vendor::id_field::kValidity},
};

enum class FieldEnd {
    kZero,    // text cut to width - 1 bytes, then a zero byte
    kFiller,  // text cut to width, then '#' up to the width: no zero byte
};

constexpr char kFieldFiller = '#';

// Writes bytes into the field's width of block, ended as end says.
void putField(std::uint8_t* block, vendor::FieldLayout layout, const std::string& bytes,
              FieldEnd end);

// Writes every identity field (converted from UTF-8 to code page 936; a field
// the scenario leaves out is empty) and the photo path (written as it is).
// block holds at least vendor::kIdCardRecordSize bytes.
void fillIdentityBlock(std::uint8_t* block, const std::map<std::string, std::string>& utf8Fields,
                       const std::string& photoPath, FieldEnd end);

}  // namespace simulated

// Layout of the identity data block that VRN_ReadMefire writes at the start
// of its 2048-byte buffer: fixed-width fields of code page 936 text, each
// ended by a zero byte within its width.
#pragma once

#include <cstddef>

namespace vendor {

struct FieldLayout {
    std::size_t offset;
    std::size_t width;
};

namespace id_field {
constexpr FieldLayout kName{0, 30};
constexpr FieldLayout kSex{30, 6};
constexpr FieldLayout kNation{36, 20};
constexpr FieldLayout kBirth{56, 16};
constexpr FieldLayout kAddress{72, 70};
constexpr FieldLayout kIdNumber{142, 36};
constexpr FieldLayout kAuthority{178, 30};
constexpr FieldLayout kValidity{208, 32};  // start and end joined by "-"
constexpr FieldLayout kPhotoPath{240, 1024};
}  // namespace id_field

constexpr std::size_t kIdCardRecordSize = 1264;

}  // namespace vendor

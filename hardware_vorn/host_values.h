// The values of the host's enumerations that the reader uses, under the
// reader's own names. Hosts name these values as they like; only the
// numbers are shared, so the reader never names a host's enumerator.
#pragma once

#include <cstdint>

#include "host/hardware.h"

namespace vorn {

namespace card_type {
constexpr std::int32_t kIdentityCard = 1;  // second-generation resident identity card
constexpr std::int32_t kMifareCard = 7;
constexpr std::int32_t kEmCard = 8;
}  // namespace card_type

constexpr std::int32_t kMultiCardReader = 4;  // the reader type this device reports

namespace reader_function {
constexpr std::int32_t kReadCardNumber = 0;
constexpr std::int32_t kReadIdentityCard = 3;
constexpr std::int32_t kBeep = 4;
constexpr std::int32_t kReadPhoto = 5;
}  // namespace reader_function

constexpr HW_CARD_TYPE asCardType(std::int32_t value) { return static_cast<HW_CARD_TYPE>(value); }
constexpr std::int32_t numberOf(HW_CARD_TYPE type) { return static_cast<std::int32_t>(type); }
constexpr std::int32_t numberOf(HW_FUNCTION function) {
    return static_cast<std::int32_t>(function);
}

}  // namespace vorn

#include "hardware_vorn/reading/beep.h"

#include <algorithm>
#include <cstdint>

namespace vorn {

namespace {
constexpr int kCallerUnitsPerVendorUnit = 100;
constexpr int kLongestVendorBeep = 255;
}  // namespace

void soundBeep(const VendorApi& api, unsigned int enabled, int length) {
    if (enabled == 0 || length <= 0 || !api.bound()) return;
    const int vendorLength = std::min(length / kCallerUnitsPerVendorUnit, kLongestVendorBeep);
    api.beep2()(static_cast<std::uint8_t>(vendorLength));
}

}  // namespace vorn

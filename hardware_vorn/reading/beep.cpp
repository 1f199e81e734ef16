/*
 * Turns a caller's beep length into one vendor call, or only a log note when the beep cannot
 * sound.
 */
#include "hardware_vorn/reading/beep.h"

#include <algorithm>
#include <cstdint>

#include "hardware_vorn/diagnostics/plugin_log.h"

namespace vorn {

namespace {
constexpr int kCallerUnitsPerVendorUnit = 100;
constexpr int kLongestVendorBeep = 255;
}  // namespace

void soundBeep(const VendorApi& api, unsigned int enabled, int length) {
    if (enabled == 0 || length <= 0 || !api.bound()) {
        log::note(log::Level::Steps, "beep-silent", "length", length, "switch", enabled);
        return;
    }
    // Division drops the remainder: 250 gives 2, and 99 gives 0, which is still sent. The cap
    // keeps the byte cast from wrapping: 30000 gives 255, not 44.
    const int vendorLength = std::min(length / kCallerUnitsPerVendorUnit, kLongestVendorBeep);
    log::note(log::Level::Steps, "vendor-beep", "length", vendorLength);
    api.beep2()(static_cast<std::uint8_t>(vendorLength));
}

}  // namespace vorn

// The reader's beep, subject to the beep-enabled switch.
#include <algorithm>

#include "hardware_vorn/CCardAccessor_VORN.h"
#include "hardware_vorn/connection/vendor_api.h"
#include "hardware_vorn/reading/once_switch.h"

namespace {

constexpr const char* kConfigSection = "Config";
constexpr const char* kBeepEnabledKey = "beep-enabled";
constexpr int kBeepEnabledDefault = 1;
constexpr int kCallerUnitsPerVendorUnit = 100;
constexpr int kLongestVendorBeep = 255;

vorn::OnceSwitch& beepSwitch() {
    static vorn::OnceSwitch beepEnabled;
    return beepEnabled;
}

}  // namespace

int CCardAccessor_VORN::beep(int length) {
    const unsigned int enabled = beepSwitch().value([this] {
        return kelGetPrivateProfileInt(kConfigSection, kBeepEnabledKey, kBeepEnabledDefault,
                                       getDevConfigFile(getDeviceDir()));
    });
    const vorn::VendorApi& api = vorn::vendorApi();
    if (enabled == 0 || length <= 0 || !api.bound()) return 0;
    const int vendorLength = std::min(length / kCallerUnitsPerVendorUnit, kLongestVendorBeep);
    api.beep2()(static_cast<std::uint8_t>(vendorLength));
    return 0;
}

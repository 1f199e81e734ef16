// The reader's beep: a length in the caller's units, sounded through the
// vendor library while the beep-enabled switch is on.
#pragma once

#include "hardware_vorn/connection/vendor_api.h"

namespace vorn {

// Sounds length / 100 (at most 255) in the vendor's units when the switch is
// on, the length positive and the library bound; otherwise nothing.
void soundBeep(const VendorApi& api, unsigned int enabled, int length);

}  // namespace vorn

/*
 * Turns a signed pause setting into a platform sleep, negatives becoming zero.
 */
#include "hardware_vorn/reading/pauses.h"

#include "platform/platform.h"

namespace vorn {

void pause(std::int32_t milliseconds) {
    platform::sleepMs(milliseconds < 0 ? 0u : static_cast<std::uint32_t>(milliseconds));
}

}  // namespace vorn

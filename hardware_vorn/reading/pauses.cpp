#include "hardware_vorn/reading/pauses.h"

#include "hardware_vorn/diagnostics/plugin_log.h"
#include "platform/platform.h"

namespace vorn {

void pause(std::int32_t milliseconds) {
    log::note(log::Level::Steps, "pause", "ms", milliseconds);
    platform::sleepMs(milliseconds < 0 ? 0u : static_cast<std::uint32_t>(milliseconds));
}

}  // namespace vorn

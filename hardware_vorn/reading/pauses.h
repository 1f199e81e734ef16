// The configured pauses between read steps.
#pragma once

#include <cstdint>

namespace vorn {

// Sleeps for a pause setting. A negative value pauses 0 ms: taken as
// unsigned it would block the host's thread for days, or for ever at -1.
void pause(std::int32_t milliseconds);

}  // namespace vorn

// sleepMs: the main program's sleep hook when it exports one, otherwise the
// system's sleep (see sleep_hook.h).
#include "platform/platform.h"
#include "platform/sleep_hook.h"

namespace platform {

void sleepMs(std::uint32_t milliseconds) {
    // Looked up once per module load: the program does not change.
    static const detail::SleepHook hook = detail::findProgramSleepHook();
    if (hook != nullptr) {
        hook(milliseconds);
        return;
    }
    detail::systemSleep(milliseconds);
}

}  // namespace platform

// The parts of the platform layer that are the same everywhere.
#include <utility>

#include "platform/platform.h"

namespace platform {

namespace detail {
void realSleep(std::uint32_t milliseconds);  // in the platform's own file
}

namespace {
SleepHandler& sleepHandler() {
    static SleepHandler handler;
    return handler;
}
}  // namespace

void setSleepHandler(SleepHandler handler) { sleepHandler() = std::move(handler); }

void sleepMs(std::uint32_t milliseconds) {
    const SleepHandler& handler = sleepHandler();
    if (handler) {
        handler(milliseconds);
        return;
    }
    detail::realSleep(milliseconds);
}

}  // namespace platform

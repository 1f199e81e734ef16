// setSleepHandler and the sleep hook that a program linking it exports (see
// sleep_hook.h): the pauses of every module of the process come here.
#include <mutex>
#include <utility>

#include "platform/export.h"
#include "platform/sleep_hook.h"
#include "platform/tooling.h"

namespace platform {

namespace {

struct HandlerSlot {
    std::mutex mutex;
    SleepHandler handler;
};

HandlerSlot& handlerSlot() {
    static HandlerSlot slot;
    return slot;
}

}  // namespace

void setSleepHandler(SleepHandler handler) {
    HandlerSlot& slot = handlerSlot();
    std::lock_guard<std::mutex> lock(slot.mutex);
    slot.handler = std::move(handler);
}

}  // namespace platform

extern "C" VORN_DLL_EXPORT void vorn_sleep_hook(std::uint32_t milliseconds) {
    platform::SleepHandler handler;
    {
        platform::HandlerSlot& slot = platform::handlerSlot();
        std::lock_guard<std::mutex> lock(slot.mutex);
        handler = slot.handler;
    }
    if (handler) {
        handler(milliseconds);
        return;
    }
    platform::detail::systemSleep(milliseconds);
}

static_assert(std::is_same_v<decltype(&vorn_sleep_hook), platform::detail::SleepHook>);

// setFileRefusal and the file hook that a program linking it exports (see
// file_hook.h): every module's moves and appending opens ask here first.
#include <mutex>
#include <type_traits>
#include <utility>

#include "platform/export.h"
#include "platform/file_hook.h"
#include "platform/tooling.h"

namespace platform {

namespace {

struct RefusalSlot {
    std::mutex mutex;
    FileRefusal refusal;
};

RefusalSlot& refusalSlot() {
    static RefusalSlot slot;
    return slot;
}

}  // namespace

void setFileRefusal(FileRefusal refusal) {
    RefusalSlot& slot = refusalSlot();
    std::lock_guard<std::mutex> lock(slot.mutex);
    slot.refusal = std::move(refusal);
}

}  // namespace platform

extern "C" VORN_DLL_EXPORT int vorn_file_hook(int call, const char* path) {
    platform::FileRefusal refusal;
    {
        platform::RefusalSlot& slot = platform::refusalSlot();
        std::lock_guard<std::mutex> lock(slot.mutex);
        refusal = slot.refusal;
    }
    return refusal && refusal(static_cast<platform::FileCall>(call), path) ? 1 : 0;
}

static_assert(std::is_same_v<decltype(&vorn_file_hook), platform::detail::FileHook>);

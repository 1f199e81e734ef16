/*
 * Attaches test recorders to the host's global hooks: constructors install a handler and
 * destructors take it out again. The sleep and event handlers capture this, so a recorder must
 * stay in place while the host can call them.
 */
#include "recorders.h"

#include "host/seams.h"
#include "host/services.h"
#include "platform/tooling.h"

namespace vorn_test {

namespace {
constexpr int kReadEvent = 1002;
// What 1002 carries in its parameter.
struct ReadEventOrigin {
    // The event's parameter is cast to this struct, so the order and types of its fields must
    // match what the sender passes.
    IHardware* hardware;
    ItfCardReader2nd* reader2nd;
};
}  // namespace

FreshHost::FreshHost() { host_seam::resetHost(); }

FreshHost::~FreshHost() { host_seam::resetHost(); }

SleepRecorder::SleepRecorder() {
    platform::setSleepHandler([this](std::uint32_t ms) { sleeps.push_back(ms); });
}

SleepRecorder::~SleepRecorder() { platform::setSleepHandler(nullptr); }

EventRecorder::EventRecorder() {
    id_ = CEventManager::Instance()->subscribe([this](int event, std::intptr_t param, void* data) {
        ReceivedEvent received{event, nullptr, nullptr, {}};
        // Only for this event are param and data read as pointers; other events keep null origins
        // and an empty list.
        if (event == kReadEvent) {
            const auto* origin = reinterpret_cast<const ReadEventOrigin*>(param);
            received.originHardware = origin->hardware;
            received.origin2nd = origin->reader2nd;
            received.fields = *static_cast<const std::vector<std::string>*>(data);
        }
        // The copy is already made, so the lock covers only the push.
        std::lock_guard<std::mutex> hold(mutex_);
        events.push_back(received);
    });
}

EventRecorder::~EventRecorder() { CEventManager::Instance()->unsubscribe(id_); }

SilentMessageBoxes::SilentMessageBoxes() {
    host_seam::setMessageBoxDisplay([](const std::string&, unsigned, unsigned) { return 1; });
}

SilentMessageBoxes::~SilentMessageBoxes() { host_seam::setMessageBoxDisplay(nullptr); }

}  // namespace vorn_test

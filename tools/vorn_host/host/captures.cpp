#include "tools/vorn_host/host/captures.h"

#include <cstdint>
#include <utility>

#include "host/seams.h"
#include "host/services.h"
#include "platform/tooling.h"
#include "tools/vorn_host/host/message_codes.h"

namespace vorn_host {

namespace {
constexpr int kReadEvent = 1002;
constexpr int kMessageAnswer = 1;  // IDOK
}  // namespace

MessageCapture::MessageCapture(Show show, Observations& observed) {
    host_seam::setMessageBoxDisplay([show = std::move(show), &observed](
                                        const std::string& text, unsigned int flags, unsigned int) {
        const MessageSeen seen{messageCodeOf(text, flags), platform::cp936ToUtf8(text), flags};
        observed.messages.push_back(seen);
        show(seen);
        return kMessageAnswer;
    });
}

// Clears the display and does not restore an earlier one, so two captures must not be nested.
MessageCapture::~MessageCapture() { host_seam::setMessageBoxDisplay(nullptr); }

EventCapture::EventCapture(Observations& observed) {
    id_ = CEventManager::Instance()->subscribe([&observed](int event, std::intptr_t, void* data) {
        if (event != kReadEvent || data == nullptr) return;
        // The list lives only while notify runs: copy it now.
        const auto& fields = *static_cast<const std::vector<std::string>*>(data);
        EventSeen seen{event, {}};
        for (const std::string& field : fields) {
            seen.fields.push_back(platform::cp936ToUtf8(field));
        }
        observed.events.push_back(seen);
    });
}

EventCapture::~EventCapture() { CEventManager::Instance()->unsubscribe(id_); }

}  // namespace vorn_host

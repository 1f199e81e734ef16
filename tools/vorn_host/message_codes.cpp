/*
 * Finds a message's code by comparing a shown text and its box flags with each known message,
 * localised the same way at the time of the call.
 */
#include "tools/vorn_host/message_codes.h"

#include "hardware_vorn/messages.h"

namespace vorn_host {

namespace {
constexpr int kLastMessage = static_cast<int>(vorn::MessageId::UnknownError);
}

std::optional<int> messageCodeOf(const std::string& text, unsigned int flags) {
    // The lowest id wins when two messages match.
    for (int id = 0; id <= kLastMessage; ++id) {
        const vorn::Message& m = vorn::message(static_cast<vorn::MessageId>(id));
        if (m.boxFlags == flags && vorn::localise(m.fileKey, m.code, m.text) == text) {
            return m.code;
        }
    }
    return std::nullopt;
}

}  // namespace vorn_host

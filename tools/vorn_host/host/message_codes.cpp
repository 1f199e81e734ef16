/*
 * Finds a message's code by building the flags and text of each table entry in turn and returning
 * the first that equals both, so of two identical entries the lower id wins.
 */
#include "tools/vorn_host/host/message_codes.h"

#include "hardware_vorn/messages.h"

namespace vorn_host {

namespace {
// The ids are walked from 0 up to this one; an id placed after it would never be compared.
constexpr int kLastMessage = static_cast<int>(vorn::MessageId::UnknownError);
}

std::optional<int> messageCodeOf(const std::string& text, unsigned int flags) {
    for (int i = 0; i <= kLastMessage; ++i) {
        const auto id = static_cast<vorn::MessageId>(i);
        if (vorn::messageBoxFlags(id) == flags && vorn::messageText(id) == text) {
            return vorn::messageCode(id);
        }
    }
    return std::nullopt;
}

}  // namespace vorn_host

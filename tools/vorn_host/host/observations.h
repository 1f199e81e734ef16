// What the host sees of the plug-in while a command runs: its message boxes
// and its read events, in UTF-8.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vorn_host {

struct MessageSeen {
    std::optional<int> code;  // when the host could tell which message it was
    std::string text;
    unsigned int flags;
};

struct EventSeen {
    int event;
    std::vector<std::string> fields;
};

// Message boxes and events of the whole run, in order.
struct Observations {
    std::vector<MessageSeen> messages;
    std::vector<EventSeen> events;
};

}  // namespace vorn_host

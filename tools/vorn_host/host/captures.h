// What the host catches of a device while a command runs: its message boxes
// and its read events, each undone when it goes out of scope.
#pragma once

#include <functional>

#include "tools/vorn_host/host/observations.h"

namespace vorn_host {

// Hands every message box to show and answers it at once, so the program
// never waits for a person.
class MessageCapture {
  public:
    using Show = std::function<void(const MessageSeen& message)>;
    MessageCapture(Show show, Observations& observed);
    ~MessageCapture();
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;
};

// Keeps a copy of every read event (1002) while the device raises it.
class EventCapture {
  public:
    explicit EventCapture(Observations& observed);
    ~EventCapture();
    EventCapture(const EventCapture&) = delete;
    EventCapture& operator=(const EventCapture&) = delete;

  private:
    int id_;
};

}  // namespace vorn_host

// What the host catches of a device while a command runs: its message boxes
// and its read events, each undone when it goes out of scope.
#pragma once

#include "tools/vorn_host/output/printer.h"
#include "tools/vorn_host/output/results.h"

namespace vorn_host {

// Shows every message box as one line of the output and answers it at once,
// so the program never waits for a person.
class MessageCapture {
  public:
    MessageCapture(Printer& output, Observations& observed);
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

// Recorders for what the plug-in does outward during a test.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "host/hardware.h"

namespace vorn_test {

// A freshly started host while it lives: a fixture's first base, so the
// reset comes before its recorders attach and after they go.
struct FreshHost {
    FreshHost();
    ~FreshHost();
};

// Receives every pause instead of sleeping.
class SleepRecorder {
  public:
    SleepRecorder();
    ~SleepRecorder();
    std::vector<std::uint32_t> sleeps;
};

// A copy of one event as a listener saw it while notify ran.
struct ReceivedEvent {
    int event;
    IHardware* originHardware;
    ItfCardReader2nd* origin2nd;
    std::vector<std::string> fields;
};

// Listens on the host's event bus; 1002's origin and list are copied.
// Events of several threads are kept one at a time; read events once they
// are done.
class EventRecorder {
  public:
    EventRecorder();
    ~EventRecorder();
    std::vector<ReceivedEvent> events;

  private:
    std::mutex mutex_;
    int id_;
};

// Answers every message box at once and keeps nothing; boxes are still in
// the host journal.
class SilentMessageBoxes {
  public:
    SilentMessageBoxes();
    ~SilentMessageBoxes();
};

}  // namespace vorn_test

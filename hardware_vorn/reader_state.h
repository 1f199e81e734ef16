// The process-wide records that the reader's operations share: the
// connection (settings, bound library, open port), the switches read once
// per load, and the lock that serialises them.
#pragma once

#include <mutex>
#include <optional>

#include "hardware_vorn/connection/connection.h"
#include "hardware_vorn/diagnostics/plugin_log.h"

namespace vorn {

// A setting read from the configuration file at its first use and kept
// until the plug-in unloads. A fill that throws leaves it empty, so the next
// use reads it again.
using OnceSetting = std::optional<unsigned int>;

struct ReaderState {
    ReaderState();

    // Held by every operation that reaches the vendor library or these
    // records, so calls from several host threads take turns on the one
    // link. Recursive: an event listener or a message box that calls back
    // into the reader on the same thread goes on.
    std::recursive_mutex lock;
    int holds = 0;  // nesting of the lock on the thread that holds it
    Connection connection;
    OnceSetting beepEnabled;
    OnceSetting readCardEventSwitch;  // readCard's copy of notify_2nd_read_event
    OnceSetting readEventSwitch;      // read's copy
};

// The one state of this load of the plug-in. The registrar builds it before
// the reader, so it outlives the reader.
ReaderState& readerState();

// The reader-wide lock for one operation. When the thread's outermost hold
// ends, the lock is released and then the log lines the operation noted are
// written.
class ReaderLock {
  public:
    explicit ReaderLock(ReaderState& state) : state_(state) {
        state_.lock.lock();
        ++state_.holds;
    }
    ~ReaderLock() {
        const bool outermost = --state_.holds == 0;
        state_.lock.unlock();
        // The operation's log lines, written once no other thread waits on them.
        if (outermost) log::writePending();
    }
    ReaderLock(const ReaderLock&) = delete;
    ReaderLock& operator=(const ReaderLock&) = delete;

  private:
    ReaderState& state_;
};

template <typename Fill>
unsigned int onceValue(OnceSetting& setting, Fill fill) {
    if (!setting) setting = fill();
    return *setting;
}

}  // namespace vorn

// The process-wide records that the reader's operations share: the
// connection (settings, bound library, open port), the switches read once
// per load, and the locks that guard them and the reader's head file name.
#pragma once

#include <functional>
#include <mutex>
#include <optional>

#include "hardware_vorn/connection/connection.h"
#include "hardware_vorn/diagnostics/plugin_log.h"
#include "hardware_vorn/turn_lock.h"

namespace vorn {

// A setting read from the configuration file at its first use and kept
// until the plug-in unloads. A fill that throws leaves it empty, so the next
// use reads it again.
using OnceSetting = std::optional<unsigned int>;

struct ReaderState {
    ReaderState();

    // Held by every operation that reaches the vendor library or these
    // records, so calls from several host threads take turns on the one
    // link, in the order they asked. Recursive: a read calls the reader's
    // own beep. Host code (event 1002, message boxes) runs without it.
    TurnLock lock;
    // Guards the reader's headFileName only while it is copied or assigned;
    // never held across a vendor call, a pause or a box. The registrar
    // makes one reader per process, so one lock serves.
    std::mutex headFileNameLock;
    Connection connection;
    OnceSetting beepEnabled;
    OnceSetting readCardEventSwitch;  // readCard's copy of notify_2nd_read_event
    OnceSetting readEventSwitch;      // read's copy
};

// The one state of this load of the plug-in. The registrar builds it before
// the reader, so it outlives the reader.
ReaderState& readerState();

// The reader-wide lock for one operation. When the thread is left with no
// hold of it, the lock is released and then the log lines noted so far are
// written: the log's file is never touched under the lock.
class ReaderLock {
  public:
    explicit ReaderLock(ReaderState& state) : state_(state) { state_.lock.lock(); }
    // With no lines waiting, the release costs one flag load more than the
    // lock's own; only with lines waiting is the lock asked whether the
    // thread still holds it.
    ~ReaderLock() {
        state_.lock.unlock();
        if (log::linesWaiting() && !state_.lock.heldByCallingThread()) log::writePending();
    }
    ReaderLock(const ReaderLock&) = delete;
    ReaderLock& operator=(const ReaderLock&) = delete;

  private:
    ReaderState& state_;
};

// Runs host code that may wait or call back into the reader (a message box,
// an event listener) without the reader-wide lock, whatever the calling
// thread holds of it; the thread takes its holds again, in a new turn, after.
// The log lines noted before are written first, with the lock given up, so
// the host never runs ahead of them.
void runHostCode(const std::function<void()>& hostCode);

template <typename Fill>
unsigned int onceValue(OnceSetting& setting, Fill fill) {
    if (!setting) setting = fill();
    return *setting;
}

}  // namespace vorn

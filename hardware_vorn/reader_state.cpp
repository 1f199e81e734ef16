#include "hardware_vorn/reader_state.h"

#include "hardware_vorn/diagnostics/plugin_log.h"

namespace vorn {

// The log is built first, so it is destroyed after the state and the reader.
ReaderState::ReaderState() { log::prepare(); }

ReaderState& readerState() {
    static ReaderState state;
    return state;
}

ReaderLock::ReaderLock(ReaderState& state) : state_(state) {
    state_.lock.lock();
    ++state_.holds;
}

ReaderLock::~ReaderLock() {
    const bool outermost = --state_.holds == 0;
    state_.lock.unlock();
    // The operation's log lines, written once no other thread waits on them.
    if (outermost) log::writePending();
}

}  // namespace vorn

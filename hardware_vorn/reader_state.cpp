#include "hardware_vorn/reader_state.h"

#include "hardware_vorn/diagnostics/plugin_log.h"

namespace vorn {

// The log is built first, so it is destroyed after the state and the reader.
ReaderState::ReaderState() { log::prepare(); }

ReaderState& readerState() {
    static ReaderState state;
    return state;
}

void runHostCode(const std::function<void()>& hostCode) {
    ReleasedTurn outside(readerState().lock);
    log::writePending();
    hostCode();
}

}  // namespace vorn

#include "hardware_vorn/reader_state.h"

namespace vorn {

ReaderState& readerState() {
    static ReaderState state;
    return state;
}

void runHostCode(const std::function<void()>& hostCode) {
    ReleasedTurn outside(readerState().lock);
    hostCode();
}

}  // namespace vorn

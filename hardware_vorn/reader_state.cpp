#include "hardware_vorn/reader_state.h"

namespace vorn {

ReaderState& readerState() {
    static ReaderState state;
    return state;
}

}  // namespace vorn

/*
 * Both layouts first flood the whole buffer with filler and then overwrite four bytes.
 */
#include "readers/simulated/lookup_buffer.h"

#include <cstring>

#include "vendor/vrn_api.h"

namespace simulated {

void fillEmBuffer(std::uint8_t* buffer16, std::uint32_t number) {
    std::memset(buffer16, kLookupJunk, vendor::kLookupBufferSize);
    for (int i = 0; i < 4; ++i) {
        // For 0x01020304 the shifts 24, 16, 8, 0 put 01 02 03 04 in bytes 1 to 4.
        buffer16[1 + i] = static_cast<std::uint8_t>(number >> (8 * (3 - i)));
    }
}

void fillMifareBuffer(std::uint8_t* buffer16, std::uint32_t number) {
    std::memset(buffer16, kLookupJunk, vendor::kLookupBufferSize);
    for (int i = 0; i < 4; ++i) {
        buffer16[i] = static_cast<std::uint8_t>(number >> (8 * i));
    }
}

}  // namespace simulated

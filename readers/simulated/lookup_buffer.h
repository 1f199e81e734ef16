// The 16-byte answer of VRN_LookupCard for an EM or a Mifare card.
#pragma once

#include <cstdint>

namespace simulated {

// Filler in every byte that does not carry the card number, so a reader of
// the buffer that looks at the wrong bytes gets a wrong number.
constexpr std::uint8_t kLookupJunk = 0xA5;

// EM card: number in bytes 1..4, most significant byte first.
void fillEmBuffer(std::uint8_t* buffer16, std::uint32_t number);
// Mifare card: number in bytes 0..3, least significant byte first.
void fillMifareBuffer(std::uint8_t* buffer16, std::uint32_t number);

}  // namespace simulated

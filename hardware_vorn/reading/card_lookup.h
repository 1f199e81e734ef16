// One attempt at each kind of card through the vendor library, shared by
// the typed read and the IC read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "hardware_vorn/reading/card_records.h"

namespace vorn {

enum class NumberCard { Em, Mifare };

// The card-number text when a card of that kind is on the reader.
std::optional<std::string> lookUpNumberCard(NumberCard kind);
// Fills the buffer with an identity data block; false when none was read.
bool readIdentityCard(IdentityReadBuffer& buffer);
// Resets the reader; the result is not looked at.
void resetReader();
// The beep length after a successful read: the low byte of BeepTime.
int successBeepLength();

}  // namespace vorn

// The operations of the IC-card reader interface: poll a card number and
// write a block.
#pragma once

#include <cstdint>
#include <string>

#include "hardware_vorn/reading/read_steps.h"

namespace vorn {

// Only a negative block asks read for the card number.
inline bool asksForCardNumber(int block) { return block < 0; }

// EM, then Mifare, then identity card; the first that answers ends the poll.
// Returns the card number, empty when none answered or the library is not
// bound.
std::string pollCardNumber(const ReadContext& context);

// VRN_WriteMefire(block, data): true only when it answers 1. Without a bound
// library or data nothing is called.
bool writeBlock(const VendorApi& api, int block, std::uint8_t* data);

}  // namespace vorn

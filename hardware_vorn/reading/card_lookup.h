// One attempt at each kind of card through the vendor library, shared by
// the typed read and the IC read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "hardware_vorn/connection/reader_settings.h"
#include "hardware_vorn/connection/vendor_api.h"
#include "hardware_vorn/reading/card_records.h"

namespace vorn {

enum class NumberCard { Em, Mifare };
// "EM" or "Mifare", as the log names the kind. Inline: a note's arguments
// are worked out before its level is looked at.
constexpr const char* numberCardName(NumberCard kind) {
    return kind == NumberCard::Em ? "EM" : "Mifare";
}

// The card-number text when a card of that kind is on the reader.
std::optional<std::string> lookUpNumberCard(const VendorApi& api, NumberCard kind);
// Fills the buffer with an identity data block; false when none was read.
bool readIdentityCard(const VendorApi& api, IdentityReadBuffer& buffer);
// Resets the reader when the library is bound; the result is not looked at.
void resetReader(const VendorApi& api);
// The beep length after a successful read: the low byte of BeepTime.
int successBeepLength(const ReaderSettings& settings);

}  // namespace vorn

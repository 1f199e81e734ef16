// The typed card read of the second-generation interface.
#pragma once

#include <string>

#include "hardware_vorn/reading/read_steps.h"
#include "host/hardware.h"

namespace vorn {

// The card types that readCard serves: EM, Mifare and identity cards.
bool isReadableCardType(HW_CARD_TYPE type);

// One attempt at each read that the card type and the settings allow,
// appending to fields. A request for a number card that finds none is
// answered by an identity card. Returns the card number, empty when none was
// read or the library is not bound.
std::string readTypedCard(const ReadContext& context, CardFieldList& fields, HW_CARD_TYPE cardType);

}  // namespace vorn

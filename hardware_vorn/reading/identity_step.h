// The identity-card attempt that the typed read and the IC read share.
#pragma once

#include <string>

#include "hardware_vorn/reading/card_records.h"
#include "hardware_vorn/reading/once_switch.h"

class CCardAccessor_VORN;

namespace vorn {

// One identity read: on success the fields are appended, the photo handed
// over, the reader beeps, RestTimeOK passes and event 1002 goes out (while
// the operation's own copy of the switch is on); on failure the head file
// name is emptied. RestTime follows either way. Returns the trimmed
// identity number, empty when nothing was read.
std::string readIdentityStep(CCardAccessor_VORN& reader, CardFieldList& fields,
                             OnceSwitch& eventSwitch);

}  // namespace vorn

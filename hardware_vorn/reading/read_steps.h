// The read steps that the typed read and the IC read share: one number-card
// lookup and one identity-card read.
#pragma once

#include <functional>
#include <string>

#include "hardware_vorn/connection/reader_settings.h"
#include "hardware_vorn/connection/vendor_api.h"
#include "hardware_vorn/reading/card_lookup.h"
#include "hardware_vorn/reading/card_records.h"

namespace vorn {

using Beep = std::function<void(int length)>;
// Runs host code (an event listener) without the reader-wide lock, which
// it takes again after: a listener may hand work to another thread that
// calls the reader, and wait for it.
using HostCodeRunner = std::function<void(const std::function<void()>& hostCode)>;

// What a read needs from the reader that runs it.
struct ReadContext {
    const ReaderSettings& settings;
    const VendorApi& api;
    HeadFileName headFileName;
    ReadEventOrigin origin;
    Beep beep;                                  // the reader's own beep operation
    std::function<unsigned int()> eventSwitch;  // the operation's copy, read at first use
    HostCodeRunner runHostCode;
};

// Looks up a number card. On a hit the number is appended to fields (when
// given), successBeep sounds and RestTimeOK passes; RestTime follows either
// way. Returns the card-number text, empty when no card answered.
std::string readNumberCardStep(const ReadContext& context, NumberCard kind, CardFieldList* fields,
                               const Beep& successBeep);

// One identity read. On success the photo is handed over, the reader beeps,
// RestTimeOK passes and event 1002 goes out with this read's 13 entries,
// outside the reader-wide lock; the same entries are appended to fields when
// given. On failure the head file name is emptied. RestTime follows either
// way. Returns the trimmed identity number, empty when nothing was read.
std::string readIdentityStep(const ReadContext& context, CardFieldList* fields);

}  // namespace vorn

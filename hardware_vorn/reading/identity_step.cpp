/*
 * Runs one identity read on the given reader: the vendor's block is decoded into the caller's
 * list, which the event then carries.
 */
#include "hardware_vorn/reading/identity_step.h"

#include "hardware_vorn/CCardAccessor_VORN.h"
#include "hardware_vorn/connection/reader_settings.h"
#include "hardware_vorn/reading/card_lookup.h"
#include "hardware_vorn/reading/pauses.h"

namespace vorn {

std::string readIdentityStep(CCardAccessor_VORN& reader, CardFieldList& fields,
                             OnceSwitch& eventSwitch) {
    const ReaderSettings& settings = readerSettings();
    std::string identityNumber;
    IdentityReadBuffer buffer;
    if (readIdentityCard(buffer)) {
        // The record only points into buffer, which must outlive it.
        const IdCardRecord record{buffer.bytes};
        identityNumber = appendIdentityFields(fields, record);
        handOverPhoto(reader.headFileName, identityNumber, record);
        reader.beep(successBeepLength());
        pause(settings.RestTimeOK);
        const unsigned int on =
            eventSwitch.value([&reader] { return readEventSwitchSetting(reader); });
        raiseReadEvent(reader, reader, fields, on);
    } else {
        // Without this, a failed read would leave the previous card's photo name behind.
        reader.headFileName.clear();
    }
    pause(settings.RestTime);
    return identityNumber;
}

}  // namespace vorn

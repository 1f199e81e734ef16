#include "hardware_vorn/reading/read_steps.h"

#include "hardware_vorn/reading/pauses.h"

namespace vorn {

std::string readNumberCardStep(const ReadContext& context, NumberCard kind, CardFieldList* fields,
                               const Beep& successBeep) {
    const ReaderSettings& settings = context.settings;
    std::string cardNumber;
    if (std::optional<std::string> number = lookUpNumberCard(context.api, kind)) {
        cardNumber = *number;
        if (fields != nullptr) appendNumberFields(*fields, cardNumber);
        successBeep(successBeepLength(settings));
        pause(settings.RestTimeOK);
    }
    pause(settings.RestTime);
    return cardNumber;
}

std::string readIdentityStep(const ReadContext& context, CardFieldList* fields) {
    const ReaderSettings& settings = context.settings;
    std::string identityNumber;
    IdentityReadBuffer buffer;
    if (readIdentityCard(context.api, buffer)) {
        const IdCardRecord record{buffer.bytes};
        // The event carries this read's own list, whatever the caller's list
        // held before.
        CardFieldList readFields;
        readFields.reserve(kCardFieldCount);
        identityNumber = appendIdentityFields(readFields, record);
        if (fields != nullptr) appendIdentityEntries(*fields, readFields);
        handOverPhoto(context.headFileName, identityNumber, record);
        context.beep(successBeepLength(settings));
        pause(settings.RestTimeOK);
        const unsigned int eventSwitch = context.eventSwitch();
        // Switched off, the read stays one whole turn of the lock.
        if (eventSwitch != 0) {
            context.runHostCode([&] { raiseReadEvent(context.origin, readFields, eventSwitch); });
        }
    } else {
        context.headFileName.clear();
    }
    pause(settings.RestTime);
    return identityNumber;
}

}  // namespace vorn

#include "hardware_vorn/reading/read_steps.h"

#include <utility>

#include "hardware_vorn/diagnostics/plugin_log.h"
#include "hardware_vorn/reading/pauses.h"

namespace vorn {

namespace {

// Switched off, the read stays one whole turn of the reader-wide lock. The
// event's arguments go to the listeners as one capture, which fits inside
// the call's function object: nothing is allocated for it. The log's line is
// noted before the lock is given up, so it is written before any listener
// runs.
void raiseEventOutsideLock(const ReadContext& context, CardFieldList& readFields,
                           std::string& photoName, unsigned int eventSwitch) {
    log::note(log::Level::Decisions, eventSwitch == 0 ? "event-off" : "event-raised", "event",
              kReadEvent);
    if (eventSwitch == 0) return;
    struct Event {
        const ReadEventOrigin& origin;
        CardFieldList& fields;
        std::string& photoName;
    };
    const Event event{context.origin, readFields, photoName};
    context.runHostCode([&event] { raiseReadEvent(event.origin, event.fields, event.photoName); });
}

}  // namespace

std::string readNumberCardStep(const ReadContext& context, NumberCard kind, CardFieldList* fields,
                               const Beep& successBeep) {
    const ReaderSettings& settings = context.settings;
    std::string cardNumber;
    std::optional<std::string> number = lookUpNumberCard(context.api, kind);
    // Found or not, never the number itself.
    log::note(log::Level::Decisions, number ? "card-found" : "no-card", "kind",
              numberCardName(kind));
    if (number) {
        cardNumber = std::move(*number);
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
        log::note(log::Level::Decisions, "card-found", "kind", "identity", "fields",
                  readFields.size());
        log::note(log::Level::Steps, "identity-fields", "lengths", log::Lengths{readFields});
        if (fields != nullptr) appendIdentityEntries(*fields, readFields);
        std::string photoName = handOverPhoto(context.headFileName, identityNumber, record);
        context.beep(successBeepLength(settings));
        pause(settings.RestTimeOK);
        raiseEventOutsideLock(context, readFields, photoName, context.eventSwitch());
    } else {
        log::note(log::Level::Decisions, "no-card", "kind", "identity");
        context.headFileName.clear();
    }
    pause(settings.RestTime);
    return identityNumber;
}

}  // namespace vorn

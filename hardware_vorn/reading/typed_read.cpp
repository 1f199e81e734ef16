#include "hardware_vorn/reading/typed_read.h"

#include "hardware_vorn/diagnostics/plugin_log.h"
#include "hardware_vorn/host_values.h"
#include "hardware_vorn/reading/pauses.h"

namespace vorn {

namespace {

// A number-card attempt of the typed read; the head file name is emptied
// either way.
std::string readNumberCard(const ReadContext& context, CardFieldList& fields, NumberCard kind) {
    std::string cardNumber = readNumberCardStep(context, kind, &fields, context.beep);
    context.headFileName.clear();
    return cardNumber;
}

std::string attemptReads(const ReadContext& context, CardFieldList& fields, HW_CARD_TYPE cardType) {
    const ReaderSettings& settings = context.settings;
    if (settings.AwaysTime != 0) pause(settings.AwaysTime);
    std::string cardNumber;
    if (numberOf(cardType) == card_type::kEmCard && readingEnabled(settings.HaveEM)) {
        cardNumber = readNumberCard(context, fields, NumberCard::Em);
    }
    if (numberOf(cardType) == card_type::kMifareCard && readingEnabled(settings.HaveMefire)) {
        cardNumber = readNumberCard(context, fields, NumberCard::Mifare);
    }
    // Asked for a number card and found none: an identity card answers.
    if (cardNumber.empty() && readingEnabled(settings.Have2ID)) {
        cardNumber = readIdentityStep(context, &fields);
    }
    if (settings.AwaysReset != 0) resetReader(context.api);
    return cardNumber;
}

}  // namespace

bool isReadableCardType(HW_CARD_TYPE type) {
    const std::int32_t number = numberOf(type);
    return number == card_type::kEmCard || number == card_type::kMifareCard ||
           number == card_type::kIdentityCard;
}

std::string readTypedCard(const ReadContext& context, CardFieldList& fields,
                          HW_CARD_TYPE cardType) {
    // Without a bound library there is nothing to call: the read fails.
    if (!context.api.bound()) {
        log::note(log::Level::Failures, "not-initialised", "operation", "readCard");
        return std::string();
    }
    return attemptReads(context, fields, cardType);
}

}  // namespace vorn

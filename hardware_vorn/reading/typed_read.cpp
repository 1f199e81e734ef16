// readCard: the typed card read of the second-generation interface.
#include "hardware_vorn/CCardAccessor_VORN.h"
#include "hardware_vorn/connection/reader_settings.h"
#include "hardware_vorn/connection/vendor_api.h"
#include "hardware_vorn/messages.h"
#include "hardware_vorn/reading/card_lookup.h"
#include "hardware_vorn/reading/card_records.h"
#include "hardware_vorn/reading/identity_step.h"
#include "hardware_vorn/reading/once_switch.h"
#include "hardware_vorn/reading/pauses.h"

namespace {

constexpr HW_CARD_TYPE kIdentityCard = static_cast<HW_CARD_TYPE>(1);
constexpr HW_CARD_TYPE kMifareCard = static_cast<HW_CARD_TYPE>(7);
constexpr HW_CARD_TYPE kEmCard = static_cast<HW_CARD_TYPE>(8);
constexpr int kFailureBeepLength = 500;

vorn::OnceSwitch& readCardEventSwitch() {
    static vorn::OnceSwitch eventSwitch;
    return eventSwitch;
}

bool isReadableCardType(HW_CARD_TYPE type) {
    return type == kEmCard || type == kMifareCard || type == kIdentityCard;
}

// One lookup of a number card; the head file name is emptied either way.
std::string readNumberCardStep(CCardAccessor_VORN& reader, vorn::CardFieldList& fields,
                               vorn::NumberCard kind) {
    using namespace vorn;
    const ReaderSettings& settings = readerSettings();
    std::string cardNumber;
    if (std::optional<std::string> number = lookUpNumberCard(kind)) {
        cardNumber = *number;
        appendNumberFields(fields, cardNumber);
        reader.beep(successBeepLength());
        pause(settings.RestTimeOK);
    }
    pause(settings.RestTime);
    reader.headFileName.clear();
    return cardNumber;
}

// One attempt at each read that the card type and the settings allow.
std::string attemptReads(CCardAccessor_VORN& reader, vorn::CardFieldList& fields,
                         HW_CARD_TYPE cardType) {
    using namespace vorn;
    const ReaderSettings& settings = readerSettings();
    if (settings.AwaysTime != 0) pause(settings.AwaysTime);
    std::string cardNumber;
    if (cardType == kEmCard && readingEnabled(settings.HaveEM)) {
        cardNumber = readNumberCardStep(reader, fields, NumberCard::Em);
    }
    if (cardType == kMifareCard && readingEnabled(settings.HaveMefire)) {
        cardNumber = readNumberCardStep(reader, fields, NumberCard::Mifare);
    }
    // Asked for a number card and found none: an identity card answers.
    if (cardNumber.empty() && readingEnabled(settings.Have2ID)) {
        cardNumber = readIdentityStep(reader, fields, readCardEventSwitch());
    }
    if (settings.AwaysReset != 0) resetReader();
    return cardNumber;
}

}  // namespace

bool CCardAccessor_VORN::readCard(std::vector<std::string>& fields, HW_CARD_TYPE cardType,
                                  bool showMessages, int /*timeout*/) {
    using namespace vorn;
    if (!isReadableCardType(cardType)) {
        if (showMessages) showMessage(MessageId::CardTypeNotSupported);
        return false;
    }
    // Without a bound library there is nothing to call: the read fails.
    const std::string cardNumber =
        vendorApi().bound() ? attemptReads(*this, fields, cardType) : std::string();
    if (!cardNumber.empty()) return true;
    if (showMessages) {
        beep(kFailureBeepLength);
        showMessage(MessageId::ReadCardFailed);
    }
    return false;
}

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
constexpr std::int32_t kEnabled = 1;

vorn::OnceSwitch& readCardEventSwitch() {
    static vorn::OnceSwitch eventSwitch;
    return eventSwitch;
}

bool isReadableCardType(HW_CARD_TYPE type) {
    return type == kEmCard || type == kMifareCard || type == kIdentityCard;
}

}  // namespace

bool CCardAccessor_VORN::readCard(std::vector<std::string>& fields, HW_CARD_TYPE cardType,
                                  bool showMessages, int /*timeout*/) {
    using namespace vorn;
    if (!isReadableCardType(cardType)) {
        if (showMessages) showMessage(MessageId::CardTypeNotSupported);
        return false;
    }
    std::string cardNumber;
    if (vendorApi().bound()) {
        const ReaderSettings& settings = readerSettings();
        if (settings.AwaysTime != 0) pause(settings.AwaysTime);

        auto readNumberCard = [&](NumberCard kind) {
            if (std::optional<std::string> number = lookUpNumberCard(kind)) {
                cardNumber = *number;
                appendNumberFields(fields, cardNumber);
                beep(successBeepLength());
                pause(settings.RestTimeOK);
            }
            pause(settings.RestTime);
            headFileName.clear();
        };
        if (cardType == kEmCard && settings.HaveEM == kEnabled) readNumberCard(NumberCard::Em);
        if (cardType == kMifareCard && settings.HaveMefire == kEnabled) {
            readNumberCard(NumberCard::Mifare);
        }

        // Asked for a number card and found none: an identity card answers.
        if (cardNumber.empty() && settings.Have2ID == kEnabled) {
            cardNumber = readIdentityStep(*this, fields, readCardEventSwitch());
        }

        if (settings.AwaysReset != 0) resetReader();
    }
    if (!cardNumber.empty()) return true;
    if (showMessages) {
        beep(kFailureBeepLength);
        showMessage(MessageId::ReadCardFailed);
    }
    return false;
}

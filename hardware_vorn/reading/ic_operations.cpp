// The operations of the IC-card reader interface: poll a card number, write
// a block, and the fixed answers.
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

constexpr int kSuccess = 0;
constexpr int kFailure = -1;
constexpr std::uint8_t kWritten = 1;
constexpr std::int32_t kEnabled = 1;

vorn::OnceSwitch& readEventSwitch() {
    static vorn::OnceSwitch eventSwitch;
    return eventSwitch;
}

// Only a negative block asks for the card number.
bool asksForCardNumber(int block) { return block < 0; }

}  // namespace

int CCardAccessor_VORN::read(std::string& data, int block, bool /*check*/,
                             const std::uint8_t* /*key*/, std::uint8_t* /*out*/,
                             unsigned int /*length*/, std::string* /*error*/) {
    using namespace vorn;
    if (!asksForCardNumber(block) || !vendorApi().bound()) return kFailure;
    const ReaderSettings& settings = readerSettings();
    if (settings.ResetBeforeOP != 0) resetReader();
    const int beepLength = successBeepLength();
    std::string cardNumber;

    if (settings.HaveEM == kEnabled) {
        if (std::optional<std::string> number = lookUpNumberCard(NumberCard::Em)) {
            cardNumber = *number;
            beep(beepLength);
            pause(settings.RestTimeOK);
        }
        pause(settings.RestTime);
    }
    if (cardNumber.empty() && settings.HaveMefire == kEnabled) {
        if (std::optional<std::string> number = lookUpNumberCard(NumberCard::Mifare)) {
            cardNumber = *number;
            // The vendor's beep directly: no switch, no unit conversion.
            vendorApi().beep2()(static_cast<std::uint8_t>(beepLength));
            pause(settings.RestTimeOK);
        }
        pause(settings.RestTime);
    }
    if (cardNumber.empty() && settings.Have2ID == kEnabled) {
        // A list of its own: the caller of read never sees the fields.
        CardFieldList fields;
        cardNumber = readIdentityStep(*this, fields, readEventSwitch());
    }

    if (settings.AwaysReset != 0) resetReader();
    data = cardNumber;
    return cardNumber.empty() ? kFailure : kSuccess;
}

int CCardAccessor_VORN::write(std::uint8_t /*sector*/, std::string& /*data*/, int block,
                              bool /*check*/, std::uint8_t* /*key*/, std::uint8_t* in,
                              unsigned int /*length*/, std::string* /*error*/) {
    const vorn::VendorApi& api = vorn::vendorApi();
    if (!api.bound()) return kFailure;
    return api.writeMefire()(block, in) == kWritten ? kSuccess : kFailure;
}

int CCardAccessor_VORN::password(std::uint8_t /*sector*/, std::string& /*data*/, int /*block*/,
                                 bool /*check*/, std::uint8_t* /*oldKey*/,
                                 std::uint8_t* /*newKey*/) {
    vorn::showMessage(vorn::MessageId::InterfaceNotSupported);
    return kFailure;
}

std::string CCardAccessor_VORN::getDeviceUniqueID(bool /*refresh*/) { return std::string(); }

std::string CCardAccessor_VORN::getErrorInfo(int /*code*/) {
    return vorn::messageText(vorn::MessageId::UnknownError);
}

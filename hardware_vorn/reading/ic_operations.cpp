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

vorn::OnceSwitch& readEventSwitch() {
    static vorn::OnceSwitch eventSwitch;
    return eventSwitch;
}

// Only a negative block asks for the card number.
bool asksForCardNumber(int block) { return block < 0; }

// One lookup of a number card. The EM step beeps through the reader's own
// beep; the Mifare step beeps the vendor directly, with no switch and no
// unit conversion.
std::string pollNumberCard(CCardAccessor_VORN& reader, vorn::NumberCard kind) {
    using namespace vorn;
    const ReaderSettings& settings = readerSettings();
    std::string cardNumber;
    if (std::optional<std::string> number = lookUpNumberCard(kind)) {
        cardNumber = *number;
        if (kind == NumberCard::Em) {
            reader.beep(successBeepLength());
        } else {
            vendorApi().beep2()(static_cast<std::uint8_t>(successBeepLength()));
        }
        pause(settings.RestTimeOK);
    }
    pause(settings.RestTime);
    return cardNumber;
}

// EM, then Mifare, then identity card; the first that answers ends the poll.
std::string pollCardNumber(CCardAccessor_VORN& reader) {
    using namespace vorn;
    const ReaderSettings& settings = readerSettings();
    if (settings.ResetBeforeOP != 0) resetReader();
    std::string cardNumber;
    if (readingEnabled(settings.HaveEM)) cardNumber = pollNumberCard(reader, NumberCard::Em);
    if (cardNumber.empty() && readingEnabled(settings.HaveMefire)) {
        cardNumber = pollNumberCard(reader, NumberCard::Mifare);
    }
    if (cardNumber.empty() && readingEnabled(settings.Have2ID)) {
        // A list of its own: the caller of read never sees the fields.
        CardFieldList fields;
        cardNumber = readIdentityStep(reader, fields, readEventSwitch());
    }
    if (settings.AwaysReset != 0) resetReader();
    return cardNumber;
}

}  // namespace

int CCardAccessor_VORN::read(std::string& data, int block, bool /*check*/,
                             const std::uint8_t* /*key*/, std::uint8_t* /*out*/,
                             unsigned int /*length*/, std::string* /*error*/) {
    if (!asksForCardNumber(block) || !vorn::vendorApi().bound()) return kFailure;
    data = pollCardNumber(*this);
    return data.empty() ? kFailure : kSuccess;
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

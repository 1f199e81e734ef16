/*
 * Polls for a card number and writes card blocks through the vendor library, refusing both while
 * it is not bound. A poll passes an empty number from one enabled step to the next, with optional
 * resets around the whole sequence. A write makes one vendor call and judges it by its answer.
 */
#include "hardware_vorn/reading/ic_operations.h"

#include "hardware_vorn/diagnostics/plugin_log.h"

namespace vorn {

namespace {

constexpr std::uint8_t kWritten = 1;

// The poll's Mifare step beeps the vendor directly: no switch and no unit
// conversion.
Beep directVendorBeep(const VendorApi& api) {
    // Holds api by reference, so the returned beep must not outlive it; the cast keeps eight bits,
    // so a length of 300 reaches the vendor as 44.
    return [&api](int length) {
        log::note(log::Level::Steps, "vendor-beep", "length", length);
        api.beep2()(static_cast<std::uint8_t>(length));
    };
}

std::string pollReader(const ReadContext& context) {
    const ReaderSettings& settings = context.settings;
    if (settings.ResetBeforeOP != 0) resetReader(context.api);
    std::string cardNumber;
    if (readingEnabled(settings.HaveEM)) {
        cardNumber = readNumberCardStep(context, NumberCard::Em, nullptr, context.beep);
    }
    if (cardNumber.empty() && readingEnabled(settings.HaveMefire)) {
        cardNumber =
            readNumberCardStep(context, NumberCard::Mifare, nullptr, directVendorBeep(context.api));
    }
    // The poll's own list: the caller of read never sees the fields.
    if (cardNumber.empty() && readingEnabled(settings.Have2ID)) {
        // Even without a list, a successful step hands over the photo and, when switched on,
        // raises event 1002.
        cardNumber = readIdentityStep(context, nullptr);
    }
    // Reached whether or not a card answered.
    if (settings.AwaysReset != 0) resetReader(context.api);
    return cardNumber;
}

}  // namespace

std::string pollCardNumber(const ReadContext& context) {
    if (!context.api.bound()) {
        log::note(log::Level::Failures, "not-initialised", "operation", "read");
        return std::string();
    }
    return pollReader(context);
}

bool writeBlock(const VendorApi& api, int block, std::uint8_t* data) {
    if (!api.bound() || data == nullptr) {
        log::note(log::Level::Failures, "write-refused", "reason",
                  data == nullptr ? "no data" : "not initialised");
        return false;
    }
    // The block number and the answer; never the data.
    const int answer = api.writeMefire()(block, data);
    // Any answer other than 1 counts as failure, including other nonzero values.
    const bool written = answer == kWritten;
    log::note(written ? log::Level::Decisions : log::Level::Failures,
              written ? "block-written" : "write-failed", "block", block, "answer", answer);
    return written;
}

}  // namespace vorn

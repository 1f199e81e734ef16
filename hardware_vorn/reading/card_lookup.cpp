/*
 * Makes single card attempts through the vendor table and turns the raw results into a card number
 * or a yes or no. The two card attempts call their entries unchecked, so the caller must pass a
 * bound api; resetReader checks for itself.
 */
#include "hardware_vorn/reading/card_lookup.h"

#include <cstring>

#include "hardware_vorn/diagnostics/plugin_log.h"

namespace vorn {

namespace {
constexpr std::uint32_t kBeepLengthMask = 0xFF;
}

std::optional<std::string> lookUpNumberCard(const VendorApi& api, NumberCard kind) {
    CardLookupBuffer buffer{};
    std::uint8_t status = 0;
    const int mode = kind == NumberCard::Em ? vendor::kLookupModeEm : vendor::kLookupModeMifare;
    if (api.lookupCard()(mode, buffer.bytes, &status) == 0) return std::nullopt;
    return kind == NumberCard::Em ? emCardNumber(buffer) : mifareCardNumber(buffer);
}

bool readIdentityCard(const VendorApi& api, IdentityReadBuffer& buffer) {
    // Cleared on each attempt, so a reused buffer carries no bytes over from an earlier card.
    std::memset(buffer.bytes, 0, sizeof buffer.bytes);
    const int result = api.readMefire()(vendor::kReadIdentityCard, buffer.bytes);
    log::note(log::Level::Steps, "vendor-read-identity", "result", result);
    return result > 0;
}

// A read that waited for its turn again after event 1002 may find that
// another thread terminated the reader meanwhile.
void resetReader(const VendorApi& api) {
    if (!api.bound()) return;
    log::note(log::Level::Steps, "vendor-reset");
    api.gtReset()();
}

int successBeepLength(const ReaderSettings& settings) {
    // Higher bits are dropped, not capped: a BeepTime of 300 (0x12C) gives 44.
    return static_cast<int>(static_cast<std::uint32_t>(settings.BeepTime) & kBeepLengthMask);
}

}  // namespace vorn

#include "hardware_vorn/reading/card_lookup.h"

#include <cstring>

#include "hardware_vorn/connection/reader_settings.h"
#include "hardware_vorn/connection/vendor_api.h"

namespace vorn {

namespace {
constexpr std::uint32_t kBeepLengthMask = 0xFF;
}

std::optional<std::string> lookUpNumberCard(NumberCard kind) {
    CardLookupBuffer buffer{};
    std::uint8_t status = 0;
    const int mode = kind == NumberCard::Em ? vendor::kLookupModeEm : vendor::kLookupModeMifare;
    if (vendorApi().lookupCard()(mode, buffer.bytes, &status) == 0) return std::nullopt;
    return kind == NumberCard::Em ? emCardNumber(buffer) : mifareCardNumber(buffer);
}

bool readIdentityCard(IdentityReadBuffer& buffer) {
    std::memset(buffer.bytes, 0, sizeof buffer.bytes);
    return vendorApi().readMefire()(vendor::kReadIdentityCard, buffer.bytes) > 0;
}

void resetReader() { vendorApi().gtReset()(); }

int successBeepLength() {
    return static_cast<int>(static_cast<std::uint32_t>(readerSettings().BeepTime) &
                            kBeepLengthMask);
}

}  // namespace vorn

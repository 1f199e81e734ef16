// Any 16 lookup bytes: the EM and Mifare card numbers are always ten decimal
// digits and equal to the number read from their bytes here.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "hardware_vorn/reading/card_records.h"

namespace {

constexpr std::size_t kDigits = 10;
constexpr std::uint32_t kBase = 10;

void require(bool condition) {
    if (!condition) std::abort();
}

// Without printf: the digits one by one, most significant first.
std::string tenDigits(std::uint32_t number) {
    std::string text(kDigits, '0');
    for (std::size_t i = kDigits; i-- > 0;) {
        text[i] = static_cast<char>('0' + number % kBase);
        number /= kBase;
    }
    require(number == 0);
    return text;
}

std::uint32_t bigEndianAt(const std::uint8_t* b) {
    return std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 | std::uint32_t{b[2]} << 8 |
           std::uint32_t{b[3]};
}

std::uint32_t littleEndianAt(const std::uint8_t* b) {
    return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
           std::uint32_t{b[3]} << 24;
}

void requireNumber(const std::string& text, std::uint32_t expected) {
    require(text.size() == kDigits);
    require(std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }));
    require(text == tenDigits(expected));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vorn::CardLookupBuffer buffer{};
    std::memcpy(buffer.bytes, data, std::min(size, sizeof buffer.bytes));
    // EM: bytes 1..4, most significant first. Mifare: bytes 0..3, least first.
    requireNumber(vorn::emCardNumber(buffer), bigEndianAt(buffer.bytes + 1));
    requireNumber(vorn::mifareCardNumber(buffer), littleEndianAt(buffer.bytes));
    return 0;
}

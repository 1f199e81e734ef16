// The eleven entries and the three control entries of the zero-latency
// reader (zero_latency.h). Everything lives in this module's memory.
#include "readers/zero_latency/zero_latency.h"

#include <algorithm>
#include <cstring>

#include "platform/export.h"

namespace {

// The vendor-style calls return VRN_BOOL, an integer type here, so the answers are spelled as 1
// and 0.
constexpr VRN_BOOL kTrue = 1;
constexpr VRN_BOOL kFalse = 0;
constexpr int kReadFailed = -1;  // VRN_ReadMefire on a closed port or without a buffer

struct LookupCard {
    bool present = false;
    std::uint8_t bytes[vendor::kLookupBufferSize] = {};
};

// One state serves both sides: the ZeroLatency_ entries set what will be answered, and the VRN_
// entries read it and change only open and openPort. With these defaults no port answers and no
// card is present.
struct Reader {
    int answeringPort = 0;
    int openPort = 0;
    bool open = false;
    LookupCard em;
    LookupCard mifare;
    std::uint8_t identity[vendor::kIdentityBufferSize] = {};
    int identitySize = 0;
    int identityResult = 0;
};

Reader& reader() {
    static Reader state;
    return state;
}

// Gives null for a mode that is neither EM nor Mifare, so both callers test the result before they
// use it.
LookupCard* cardOfMode(int mode) {
    if (mode == vendor::kLookupModeEm) return &reader().em;
    if (mode == vendor::kLookupModeMifare) return &reader().mifare;
    return nullptr;
}

VRN_BOOL whileOpen() { return reader().open ? kTrue : kFalse; }

}  // namespace

extern "C" {

VORN_DLL_EXPORT void VRN_CALL ZeroLatency_SetPort(int port) { reader().answeringPort = port; }

VORN_DLL_EXPORT void VRN_CALL ZeroLatency_SetLookupCard(int mode, const std::uint8_t* buffer16) {
    LookupCard* card = cardOfMode(mode);
    if (card == nullptr) return;
    // A null buffer only clears present; the old bytes stay, which is why VRN_LookupCard tests
    // present before it copies.
    card->present = buffer16 != nullptr;
    if (buffer16 != nullptr) std::memcpy(card->bytes, buffer16, sizeof card->bytes);
}

VORN_DLL_EXPORT void VRN_CALL ZeroLatency_SetIdentityRead(const std::uint8_t* bytes, int size,
                                                          int result) {
    Reader& r = reader();
    // Null bytes count as size 0 and a negative size is raised to 0, so the cast below cannot turn
    // -1 into a huge length. A size above the buffer is cut to fit.
    r.identitySize = bytes != nullptr ? std::clamp(size, 0, vendor::kIdentityBufferSize) : 0;
    if (r.identitySize > 0)
        std::memcpy(r.identity, bytes, static_cast<std::size_t>(r.identitySize));
    r.identityResult = result;
}

VORN_DLL_EXPORT VRN_BOOL VRN_CALL VRN_Init(int port, int /*baud*/) {
    Reader& r = reader();
    // The test for 0 keeps VRN_Init(0) from succeeding before a port is set. A refused call leaves
    // an earlier open state as it was.
    if (r.answeringPort == 0 || port != r.answeringPort) return kFalse;
    r.open = true;
    r.openPort = port;
    return kTrue;
}

VORN_DLL_EXPORT VRN_BOOL VRN_CALL VRN_Close(int port) {
    Reader& r = reader();
    // A port other than the opened one gives kFalse and the reader stays open.
    if (!r.open || port != r.openPort) return kFalse;
    r.open = false;
    return kTrue;
}

VORN_DLL_EXPORT VRN_BOOL VRN_CALL VRN_Beep2(std::uint8_t /*length*/) { return whileOpen(); }
VORN_DLL_EXPORT VRN_BOOL VRN_CALL VRN_Led(std::uint8_t /*led*/) { return whileOpen(); }

VORN_DLL_EXPORT VRN_BOOL VRN_CALL VRN_LoadKey(std::uint8_t /*mode*/, std::uint8_t /*sector*/,
                                              std::uint8_t* /*key*/) {
    return whileOpen();
}

VORN_DLL_EXPORT VRN_BOOL VRN_CALL VRN_LookupCard(int mode, std::uint8_t* buffer16,
                                                 std::uint8_t* /*status*/) {
    const LookupCard* card = cardOfMode(mode);
    if (!reader().open || card == nullptr || !card->present || buffer16 == nullptr) return kFalse;
    std::memcpy(buffer16, card->bytes, sizeof card->bytes);
    return kTrue;
}

VORN_DLL_EXPORT VRN_BOOL VRN_CALL VRN_Authenticate(std::uint8_t /*mode*/, std::uint8_t /*sector*/) {
    return whileOpen();
}

VORN_DLL_EXPORT int VRN_CALL VRN_ReadMefire(int /*what*/, std::uint8_t* buffer2048) {
    const Reader& r = reader();
    if (!r.open || buffer2048 == nullptr) return kReadFailed;
    // Only identitySize bytes are written; the rest of the caller's buffer keeps its content. The
    // result is returned as it was set and is not derived from the size.
    std::memcpy(buffer2048, r.identity, static_cast<std::size_t>(r.identitySize));
    return r.identityResult;
}

VORN_DLL_EXPORT VRN_BOOL VRN_CALL VRN_WriteMefire(int /*block*/, std::uint8_t* data) {
    return reader().open && data != nullptr ? kTrue : kFalse;
}

VORN_DLL_EXPORT VRN_BOOL VRN_CALL VRN_GT_Halt() { return whileOpen(); }
VORN_DLL_EXPORT VRN_BOOL VRN_CALL VRN_GT_Reset() { return whileOpen(); }

}  // extern "C"

// The eleven entries of ThirdInOne.dll. Each forwards to the entry of the
// same name in the real library and traces the call in the simulated
// reader's format (see README.md). Beside them, the library's mark.
#include "platform/export.h"
#include "readers/tracing/forwarding.h"
#include "readers/tracing/mark.h"
#include "vendor/vrn_api.h"
#include "vorn_version.h"

using tracing::ForwardedCall;

namespace {

// Typed as VRN_BOOL because ForwardedCall::to deduces its result type from the failure value and
// asserts that it equals the entry's.
constexpr VRN_BOOL kFailed = 0;
// Differs from 0, which the simulated reader gives by default when no identity card is present.
constexpr int kReadFailed = -1;  // VRN_ReadMefire's failure

}  // namespace

extern "C" {

// __func__ serves both as the name in the trace and as the name looked up in the real library, so
// each function here must be spelled exactly like the entry it forwards to.
VORN_LISTED_EXPORT VRN_BOOL VRN_CALL VRN_Init(int port, int baud) {
    return ForwardedCall(__func__).arg(port).arg(baud).to<VRN_Init_t>(kFailed, port, baud);
}

VORN_LISTED_EXPORT VRN_BOOL VRN_CALL VRN_Close(int port) {
    return ForwardedCall(__func__).arg(port).to<VRN_Close_t>(kFailed, port);
}

// The byte widens to long long in arg, so a length of 5 is traced as the digit "5" and not as a
// character.
VORN_LISTED_EXPORT VRN_BOOL VRN_CALL VRN_Beep2(std::uint8_t length) {
    return ForwardedCall(__func__).arg(length).to<VRN_Beep2_t>(kFailed, length);
}

VORN_LISTED_EXPORT VRN_BOOL VRN_CALL VRN_Led(std::uint8_t led) {
    return ForwardedCall(__func__).arg(led).to<VRN_Led_t>(kFailed, led);
}

// Just mode and sector are traced. The key pointer goes to the real entry, but its bytes stay out
// of the log.
VORN_LISTED_EXPORT VRN_BOOL VRN_CALL VRN_LoadKey(std::uint8_t mode, std::uint8_t sector,
                                                 std::uint8_t* key) {
    return ForwardedCall(__func__).arg(mode).arg(sector).to<VRN_LoadKey_t>(kFailed, mode, sector,
                                                                           key);
}

VORN_LISTED_EXPORT VRN_BOOL VRN_CALL VRN_LookupCard(int mode, std::uint8_t* buffer16,
                                                    std::uint8_t* status) {
    return ForwardedCall(__func__).arg(mode).lookupBuffer(buffer16).to<VRN_LookupCard_t>(
        kFailed, mode, buffer16, status);
}

VORN_LISTED_EXPORT VRN_BOOL VRN_CALL VRN_Authenticate(std::uint8_t mode, std::uint8_t sector) {
    return ForwardedCall(__func__).arg(mode).arg(sector).to<VRN_Authenticate_t>(kFailed, mode,
                                                                                sector);
}

VORN_LISTED_EXPORT int VRN_CALL VRN_ReadMefire(int what, std::uint8_t* buffer2048) {
    return ForwardedCall(__func__)
        .arg(what)
        .identityBuffer(buffer2048)
        .to<VRN_ReadMefire_t>(kReadFailed, what, buffer2048);
}

// The bytes are read for the trace before the real call is made, so a data pointer that is not
// null must lead to at least kTracedWriteBytes readable bytes. Null is traced as "null" and
// forwarded unchanged.
VORN_LISTED_EXPORT VRN_BOOL VRN_CALL VRN_WriteMefire(int block, std::uint8_t* data) {
    return ForwardedCall(__func__)
        .arg(block)
        .argBytes(data, simulated::kTracedWriteBytes)
        .to<VRN_WriteMefire_t>(kFailed, block, data);
}

// Without arguments the parentheses stay empty, as in "VRN_GT_Halt() = 1".
VORN_LISTED_EXPORT VRN_BOOL VRN_CALL VRN_GT_Halt() {
    return ForwardedCall(__func__).to<VRN_GT_Halt_t>(kFailed);
}

VORN_LISTED_EXPORT VRN_BOOL VRN_CALL VRN_GT_Reset() {
    return ForwardedCall(__func__).to<VRN_GT_Reset_t>(kFailed);
}

// Named as kMarkEntryName says; traced nowhere, forwarded nowhere.
VORN_LISTED_EXPORT const char* VornTracingLibrary() { return "hardware_VORN " VORN_VERSION_STRING; }

}  // extern "C"

// A caller that finds the mark by name casts it to MarkEntry_t, which the compiler cannot check
// there; a mismatch stops the build here instead.
static_assert(std::is_same_v<decltype(&VornTracingLibrary), tracing::MarkEntry_t>,
              "the mark has the type its readers call it with");

VRN_CHECK_SIGNATURES()

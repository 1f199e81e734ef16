// The eleven entries of ThirdInOne.dll. Each forwards to the entry of the
// same name in the real library and traces the call in the simulated
// reader's format (see README.md).
#include <type_traits>

#include "platform/export.h"
#include "readers/tracing/forwarding.h"
#include "vendor/vrn_api.h"

using tracing::ForwardedCall;

namespace {

constexpr VRN_BOOL kFailed = 0;
constexpr int kReadFailed = -1;                // VRN_ReadMefire's failure
constexpr std::size_t kTracedWriteBytes = 16;  // one Mifare block

}  // namespace

extern "C" {

VORN_DLL_EXPORT VRN_BOOL VRN_CALL VRN_Init(int port, int baud) {
    return ForwardedCall("VRN_Init").arg(port).arg(baud).to<VRN_Init_t>(kFailed, port, baud);
}

VORN_DLL_EXPORT VRN_BOOL VRN_CALL VRN_Close(int port) {
    return ForwardedCall("VRN_Close").arg(port).to<VRN_Close_t>(kFailed, port);
}

VORN_DLL_EXPORT VRN_BOOL VRN_CALL VRN_Beep2(std::uint8_t length) {
    return ForwardedCall("VRN_Beep2").arg(length).to<VRN_Beep2_t>(kFailed, length);
}

VORN_DLL_EXPORT VRN_BOOL VRN_CALL VRN_Led(std::uint8_t led) {
    return ForwardedCall("VRN_Led").arg(led).to<VRN_Led_t>(kFailed, led);
}

VORN_DLL_EXPORT VRN_BOOL VRN_CALL VRN_LoadKey(std::uint8_t mode, std::uint8_t sector,
                                              std::uint8_t* key) {
    return ForwardedCall("VRN_LoadKey")
        .arg(mode)
        .arg(sector)
        .to<VRN_LoadKey_t>(kFailed, mode, sector, key);
}

VORN_DLL_EXPORT VRN_BOOL VRN_CALL VRN_LookupCard(int mode, std::uint8_t* buffer16,
                                                 std::uint8_t* status) {
    return ForwardedCall("VRN_LookupCard")
        .arg(mode)
        .to<VRN_LookupCard_t>(kFailed, mode, buffer16, status);
}

VORN_DLL_EXPORT VRN_BOOL VRN_CALL VRN_Authenticate(std::uint8_t mode, std::uint8_t sector) {
    return ForwardedCall("VRN_Authenticate")
        .arg(mode)
        .arg(sector)
        .to<VRN_Authenticate_t>(kFailed, mode, sector);
}

VORN_DLL_EXPORT int VRN_CALL VRN_ReadMefire(int what, std::uint8_t* buffer2048) {
    return ForwardedCall("VRN_ReadMefire")
        .arg(what)
        .to<VRN_ReadMefire_t>(kReadFailed, what, buffer2048);
}

VORN_DLL_EXPORT VRN_BOOL VRN_CALL VRN_WriteMefire(int block, std::uint8_t* data) {
    return ForwardedCall("VRN_WriteMefire")
        .arg(block)
        .argBytes(data, kTracedWriteBytes)
        .to<VRN_WriteMefire_t>(kFailed, block, data);
}

VORN_DLL_EXPORT VRN_BOOL VRN_CALL VRN_GT_Halt() {
    return ForwardedCall("VRN_GT_Halt").to<VRN_GT_Halt_t>(kFailed);
}

VORN_DLL_EXPORT VRN_BOOL VRN_CALL VRN_GT_Reset() {
    return ForwardedCall("VRN_GT_Reset").to<VRN_GT_Reset_t>(kFailed);
}

}  // extern "C"

// The signatures are the maker's, as the plug-in binds them.
static_assert(std::is_same_v<decltype(&VRN_Init), VRN_Init_t>);
static_assert(std::is_same_v<decltype(&VRN_Close), VRN_Close_t>);
static_assert(std::is_same_v<decltype(&VRN_Beep2), VRN_Beep2_t>);
static_assert(std::is_same_v<decltype(&VRN_Led), VRN_Led_t>);
static_assert(std::is_same_v<decltype(&VRN_LoadKey), VRN_LoadKey_t>);
static_assert(std::is_same_v<decltype(&VRN_LookupCard), VRN_LookupCard_t>);
static_assert(std::is_same_v<decltype(&VRN_Authenticate), VRN_Authenticate_t>);
static_assert(std::is_same_v<decltype(&VRN_ReadMefire), VRN_ReadMefire_t>);
static_assert(std::is_same_v<decltype(&VRN_WriteMefire), VRN_WriteMefire_t>);
static_assert(std::is_same_v<decltype(&VRN_GT_Halt), VRN_GT_Halt_t>);
static_assert(std::is_same_v<decltype(&VRN_GT_Reset), VRN_GT_Reset_t>);
static_assert(vendor::kEntryCount == 11, "one export above for every name of the entry table");

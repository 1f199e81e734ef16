// Entry points of the reader maker's library ThirdInOne.dll. Every entry is
// exported under its plain name and uses the Windows standard calling
// convention. Truth values come back in one byte, 0 meaning false.
#pragma once

#include <cstdint>

#include "platform/export.h"

#define VRN_CALL VORN_STDCALL

extern "C" {
using VRN_BOOL = std::uint8_t;

// Opens the port and answers whether the reader is there.
using VRN_Init_t = VRN_BOOL(VRN_CALL*)(int port, int baud);
using VRN_Close_t = VRN_BOOL(VRN_CALL*)(int port);
// length in the library's own unit.
using VRN_Beep2_t = VRN_BOOL(VRN_CALL*)(std::uint8_t length);
using VRN_Led_t = VRN_BOOL(VRN_CALL*)(std::uint8_t led);
using VRN_LoadKey_t = VRN_BOOL(VRN_CALL*)(std::uint8_t mode, std::uint8_t sector,
                                          std::uint8_t* key);
// mode 2: EM card, number in buffer bytes 1..4 most significant first.
// mode 1: Mifare card, number in bytes 0..3 least significant first.
using VRN_LookupCard_t = VRN_BOOL(VRN_CALL*)(int mode, std::uint8_t* buffer16,
                                             std::uint8_t* status);
using VRN_Authenticate_t = VRN_BOOL(VRN_CALL*)(std::uint8_t mode, std::uint8_t sector);
// Reads an identity card into a 2048-byte buffer; 1 or more is success.
using VRN_ReadMefire_t = int(VRN_CALL*)(int what, std::uint8_t* buffer2048);
// Only a result of 1 counts as written.
using VRN_WriteMefire_t = VRN_BOOL(VRN_CALL*)(int block, std::uint8_t* data);
using VRN_GT_Halt_t = VRN_BOOL(VRN_CALL*)();
using VRN_GT_Reset_t = VRN_BOOL(VRN_CALL*)();
}

namespace vendor {

constexpr int kLookupBufferSize = 16;
constexpr int kIdentityBufferSize = 2048;
constexpr int kLookupModeEm = 2;
constexpr int kLookupModeMifare = 1;
constexpr int kReadIdentityCard = 255;

// The eleven names in the order of the plug-in's entry table.
constexpr const char* kEntryNames[] = {
    "VRN_Init",         "VRN_Close",      "VRN_Beep2",       "VRN_Led",
    "VRN_LoadKey",      "VRN_LookupCard", "VRN_Authenticate", "VRN_ReadMefire",
    "VRN_WriteMefire",  "VRN_GT_Halt",    "VRN_GT_Reset",
};
constexpr int kEntryCount = sizeof(kEntryNames) / sizeof(kEntryNames[0]);

}  // namespace vendor

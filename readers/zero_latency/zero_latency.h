// The zero-latency reader: a ThirdInOne.dll that answers every call at once
// from what its control entries set, with no file and no trace. The
// benchmarks measure the plug-in's own cost on it and the whole-read fuzz
// target feeds it blocks. One caller at a time.
#pragma once

#include <cstdint>

#include "vendor/vrn_api.h"

extern "C" {
// The port whose VRN_Init answers; 0 (the start) answers none.
using ZeroLatency_SetPort_t = void(VRN_CALL*)(int port);
// The 16 bytes that VRN_LookupCard gives in mode (vendor::kLookupModeEm or
// kLookupModeMifare); null takes the card of that mode away.
using ZeroLatency_SetLookupCard_t = void(VRN_CALL*)(int mode, const std::uint8_t* buffer16);
// The bytes that VRN_ReadMefire copies to the start of its buffer (at most
// 2048) and the result it returns; result 0 with size 0 is no card.
using ZeroLatency_SetIdentityRead_t = void(VRN_CALL*)(const std::uint8_t* bytes, int size,
                                                      int result);
}

namespace zero_latency {

constexpr const char* kSetPort = "ZeroLatency_SetPort";
constexpr const char* kSetLookupCard = "ZeroLatency_SetLookupCard";
constexpr const char* kSetIdentityRead = "ZeroLatency_SetIdentityRead";

}  // namespace zero_latency

// The eleven entries of ThirdInOne.dll. Each one reads the scenario, acts on
// the one simulated reader and appends its trace line (see README.md). A
// build without one entry keeps the function but leaves it out of its
// export list (readers/CMakeLists.txt).
#include <cstring>

#include "platform/export.h"
#include "readers/simulated/bmp_photo.h"
#include "readers/simulated/identity_block.h"
#include "readers/simulated/lookup_buffer.h"
#include "readers/simulated/reader_state.h"
#include "vendor/vrn_api.h"

using simulated::Call;
using simulated::ReplayEffects;

namespace {

constexpr VRN_BOOL kTrue = 1;
constexpr VRN_BOOL kFalse = 0;
constexpr int kReadFailed = -1;  // VRN_ReadMefire on a closed port or without a buffer

// The entries without a card or a buffer: true while the port is open.
VRN_BOOL openPortAnswers(Call& call) {
    if (const auto replayed = call.replay()) return call.finish(static_cast<VRN_BOOL>(*replayed));
    return call.finish(call.portOpen() ? kTrue : kFalse);
}

// The photo path for this read, after writing the photo when the scenario
// wants one.
std::string photoForRead(const Call& call) {
    if (call.scenario().photoPath) return *call.scenario().photoPath;
    if (call.scenario().photo == simulated::PhotoMode::kMissing) {
        return call.paths().missingPhoto;
    }
    simulated::writeFileBytes(call.paths().photo, simulated::makePhotoBmp());
    return call.paths().photo;
}

}  // namespace

extern "C" {

VORN_LISTED_EXPORT VRN_BOOL VRN_CALL VRN_Init(int port, int baud) {
    Call call(__func__);
    call.arg(port).arg(baud);
    ReplayEffects effects;
    effects.opens = port;
    if (const auto replayed = call.replay(effects)) {
        return call.finish(static_cast<VRN_BOOL>(*replayed));
    }
    return call.finish(call.open(port, baud) ? kTrue : kFalse);
}

VORN_LISTED_EXPORT VRN_BOOL VRN_CALL VRN_Close(int port) {
    Call call(__func__);
    call.arg(port);
    ReplayEffects effects;
    effects.closes = port;
    if (const auto replayed = call.replay(effects)) {
        return call.finish(static_cast<VRN_BOOL>(*replayed));
    }
    return call.finish(call.close(port) ? kTrue : kFalse);
}

VORN_LISTED_EXPORT VRN_BOOL VRN_CALL VRN_Beep2(std::uint8_t length) {
    Call call(__func__);
    call.arg(length);
    return openPortAnswers(call);
}

VORN_LISTED_EXPORT VRN_BOOL VRN_CALL VRN_Led(std::uint8_t led) {
    Call call(__func__);
    call.arg(led);
    return openPortAnswers(call);
}

VORN_LISTED_EXPORT VRN_BOOL VRN_CALL VRN_LoadKey(std::uint8_t mode, std::uint8_t sector,
                                                 std::uint8_t* /*key*/) {
    Call call(__func__);
    call.arg(mode).arg(sector);
    return openPortAnswers(call);
}

VORN_LISTED_EXPORT VRN_BOOL VRN_CALL VRN_LookupCard(int mode, std::uint8_t* buffer16,
                                                    std::uint8_t* /*status*/) {
    Call call(__func__);
    call.arg(mode);
    ReplayEffects effects;
    effects.lookup16 = buffer16;
    if (const auto replayed = call.replay(effects)) {
        return call.finish(static_cast<VRN_BOOL>(*replayed));
    }
    const simulated::Scenario& scenario = call.scenario();
    if (!call.portOpen() || scenario.lookupFails || buffer16 == nullptr) {
        return call.finish(kFalse);
    }
    if (mode == vendor::kLookupModeEm && scenario.emCard) {
        simulated::fillEmBuffer(buffer16, *scenario.emCard);
        return call.finish(kTrue);
    }
    if (mode == vendor::kLookupModeMifare && scenario.mifareCard) {
        simulated::fillMifareBuffer(buffer16, *scenario.mifareCard);
        return call.finish(kTrue);
    }
    return call.finish(kFalse);
}

VORN_LISTED_EXPORT VRN_BOOL VRN_CALL VRN_Authenticate(std::uint8_t mode, std::uint8_t sector) {
    Call call(__func__);
    call.arg(mode).arg(sector);
    return openPortAnswers(call);
}

VORN_LISTED_EXPORT int VRN_CALL VRN_ReadMefire(int what, std::uint8_t* buffer2048) {
    Call call(__func__);
    call.arg(what);
    ReplayEffects effects;
    effects.identity2048 = buffer2048;
    if (const auto replayed = call.replay(effects)) {
        return call.finish(static_cast<int>(*replayed));
    }
    if (!call.portOpen() || buffer2048 == nullptr) return call.finish(kReadFailed);
    if (what != vendor::kReadIdentityCard) return call.finish(0);
    std::memset(buffer2048, 0, vendor::kIdentityBufferSize);
    const simulated::Scenario& scenario = call.scenario();
    const int result = scenario.effectiveIdReadResult();
    if (result > 0 && scenario.hasIdentityCard()) {
        simulated::fillIdentityBlock(
            buffer2048, scenario.identity, photoForRead(call),
            scenario.idUnterminated ? simulated::FieldEnd::kFiller : simulated::FieldEnd::kZero);
    }
    return call.finish(result);
}

VORN_LISTED_EXPORT VRN_BOOL VRN_CALL VRN_WriteMefire(int block, std::uint8_t* data) {
    Call call(__func__);
    call.arg(block).arg(simulated::hexBytes(data, simulated::kTracedWriteBytes));
    if (const auto replayed = call.replay()) return call.finish(static_cast<VRN_BOOL>(*replayed));
    return call.finish(call.portOpen() ? call.scenario().writeResult : kFalse);
}

VORN_LISTED_EXPORT VRN_BOOL VRN_CALL VRN_GT_Halt() {
    Call call(__func__);
    return openPortAnswers(call);
}

VORN_LISTED_EXPORT VRN_BOOL VRN_CALL VRN_GT_Reset() {
    Call call(__func__);
    return openPortAnswers(call);
}

}  // extern "C"

VRN_CHECK_SIGNATURES()

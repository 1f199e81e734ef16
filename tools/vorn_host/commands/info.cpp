// vorn-host info: what the reader says of itself.
#include "hardware_vorn/CCardAccessor_VORN.h"
#include "platform/tooling.h"
#include "tools/vorn_host/commands/command.h"

namespace vorn_host {

namespace {

constexpr int kFunctionsShown = 16;

// The reader's own name operation belongs to its class: the device base
// answers the host's generic name. The table call needs no import from the
// plug-in, so the program still loads it at run time only.
std::string readerDisplayName(IHardware& device) {
    return static_cast<CCardAccessor_VORN&>(device).getHardwareName();
}

}  // namespace

ExitCode runInfo(Session& s) {
    DeviceInfo info;
    IHardware& device = *s.device;
    info.readerType = device.getHardwareType();
    info.name = platform::cp936ToUtf8(readerDisplayName(device));
    info.folder = platform::systemToUtf8(device.deviceFolder);  // as --folder gave it
    info.port = device.openPort;
    for (const auto& [type, name] : device.getSupportedCardType()) {
        info.cardTypes.emplace_back(type, platform::cp936ToUtf8(name));
    }
    for (int function = 0; function < kFunctionsShown; ++function) {
        if (device.isFunctionEnabled(static_cast<HW_FUNCTION>(function))) {
            info.functions.push_back(function);
        }
    }
    s.output.info(info);
    return ExitCode::Ok;
}

}  // namespace vorn_host

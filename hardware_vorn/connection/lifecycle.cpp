// Bringing the reader up and taking it down: settings, vendor library,
// port.
#include "hardware_vorn/CCardAccessor_VORN.h"
#include "hardware_vorn/connection/port_discovery.h"
#include "hardware_vorn/connection/reader_settings.h"
#include "hardware_vorn/connection/vendor_api.h"
#include "hardware_vorn/messages.h"

namespace vorn {
namespace {

constexpr const char* kPortSection = "port";
constexpr const char* kFixKey = "fix";

// The port that initialisation opened, which termination closes.
struct OpenPort {
    bool open = false;
    int port = 0;
};

OpenPort& openPortState() {
    static OpenPort state;
    return state;
}

std::int32_t fixedPortSetting(const std::string& configFile) {
    return static_cast<std::int32_t>(
        kelGetPrivateProfileInt(kPortSection, kFixKey, kSearchMode, configFile));
}

// Closes the open port and gives its claim back.
void closeOpenPort() {
    OpenPort& state = openPortState();
    if (!state.open) return;
    if (VRN_Close_t close = vendorApi().close()) close(state.port);
    releasePort(state.port);
    state = OpenPort{};
}

void recordOpenPort(IHardware& device, int port) {
    readerSettings().ComPort = port;
    device.openPort = port;
    claimPort(port);
    openPortState() = OpenPort{true, port};
}

}  // namespace
}  // namespace vorn

bool CCardAccessor_VORN::initialize_impl() {
    using namespace vorn;
    loadReaderSettings(getDevConfigFile(deviceFolder));
    // A repeated initialisation starts from nothing held.
    closeOpenPort();
    unbindVendorLibrary();
    // A failed binding keeps nothing loaded.
    if (bindVendorLibrary(deviceFolder) != 0) {
        showMessage(MessageId::LoadLibraryFailed);
        return false;
    }
    const std::string configFile = getDevConfigFile(deviceFolder);
    const ReaderSettings& settings = readerSettings();
    const std::int32_t fixedPort = fixedPortSetting(configFile);
    const std::optional<int> port =
        fixedPort == kSearchMode ? searchPorts(settings.ComPort, settings.ComBaud)
                                 : tryFixedPorts(settings.ComPort, fixedPort, settings.ComBaud);
    if (!port) {
        unbindVendorLibrary();
        showMessage(MessageId::OpenPortFailed);
        return false;
    }
    recordOpenPort(*this, *port);
    return true;
}

void CCardAccessor_VORN::terminate_impl() {
    vorn::closeOpenPort();
    vorn::unbindVendorLibrary();
}

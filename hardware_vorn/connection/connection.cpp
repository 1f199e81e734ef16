#include "hardware_vorn/connection/connection.h"

#include <exception>
#include <optional>

#include "hardware_vorn/connection/port_discovery.h"
#include "hardware_vorn/diagnostics/plugin_log.h"

namespace vorn {

namespace {

void closeOpenPort(Connection& connection) {
    OpenPort& port = connection.port;
    if (!port.open) return;
    log::note(log::Level::Decisions, "port-closed", "port", port.port);
    if (VRN_Close_t close = connection.api.close()) close(port.port);
    port = OpenPort{};
}

std::optional<int> findAnsweringPort(const Connection& connection, std::int32_t fixedPort) {
    const ReaderSettings& settings = connection.settings;
    return fixedPort == kSearchMode ? searchPorts(connection.api, connection.ownClaims,
                                                  settings.ComPort, settings.ComBaud)
                                    : tryFixedPorts(connection.api, connection.ownClaims,
                                                    settings.ComPort, fixedPort, settings.ComBaud);
}

// Recorded before it is claimed: should the host's claim fail, the port is
// still known and closed by the next termination or initialisation.
void recordOpenPort(Connection& connection, int port, int& devicePort) {
    connection.settings.ComPort = port;
    devicePort = port;
    connection.port = OpenPort{true, port};
    log::note(log::Level::Decisions, "port-opened", "port", port);
    claimPort(port, connection.ownClaims);
}

// This initialisation's log: its level from the configuration file, its
// file in the device folder. Should the folder's path not be built (memory
// exhausted), the log is off and the initialisation goes on.
void startLog(const std::string& deviceFolder, const std::string& configFile) {
    try {
        const auto level = static_cast<std::int32_t>(readSetting(kLogLevel, configFile));
        log::start(log::levelFromSetting(level), deviceFolderPath(deviceFolder));
    } catch (const std::exception&) {
        log::stop();
    }
}

}  // namespace

OpenOutcome openConnection(Connection& connection, const std::string& deviceFolder,
                           const ConfigFilePath& configFile, int& devicePort) {
    // The log level is read from the same path as the settings: the host
    // is asked once for both.
    const std::string settingsFile = configFile();
    startLog(deviceFolder, settingsFile);
    loadReaderSettings(settingsFile, connection.settings);
    // A repeated initialisation starts from nothing held.
    closeConnection(connection);
    if (bindVendorLibrary(connection.api, deviceFolder) != BindResult::Bound) {
        return OpenOutcome::LibraryNotBound;
    }
    const auto fixedPort = static_cast<std::int32_t>(readSetting(kFixedPort, configFile()));
    const std::optional<int> port = findAnsweringPort(connection, fixedPort);
    if (!port) {
        log::note(log::Level::Failures, "no-port-answered", "fix", fixedPort);
        unbindVendorLibrary(connection.api);
        return OpenOutcome::NoPortAnswered;
    }
    recordOpenPort(connection, *port, devicePort);
    return OpenOutcome::Ready;
}

void closeConnection(Connection& connection) {
    closeOpenPort(connection);
    unbindVendorLibrary(connection.api);
}

}  // namespace vorn

// Bringing the reader up and taking it down: the settings, the bound vendor
// library and the port it answers on.
#pragma once

#include <functional>
#include <string>

#include "hardware_vorn/connection/port_discovery.h"
#include "hardware_vorn/connection/reader_settings.h"
#include "hardware_vorn/connection/vendor_api.h"

namespace vorn {

// The port that initialisation opened, which termination closes. It is kept
// apart from ReaderSettings::ComPort, which the next load replaces.
struct OpenPort {
    bool open = false;
    int port = 0;
};

// What one reader needs between initialisation and termination, and the
// claims it made, which outlive termination.
struct Connection {
    ReaderSettings settings{};
    VendorApi api;
    OpenPort port;
    OwnClaims ownClaims;
};

enum class OpenOutcome {
    Ready,
    LibraryNotBound,  // message 43
    NoPortAnswered,   // message 130
};

// The host's path of the device configuration file, asked anew each time.
using ConfigFilePath = std::function<std::string()>;

// Reloads the settings, binds ThirdInOne.dll from the device folder and
// opens the first port that answers: recorded in the settings, in the
// connection and in devicePort, then claimed. The host is asked for the
// configuration file before the settings and again before the fixed-port
// key. Whatever an earlier initialisation left open is closed first; a
// failure leaves nothing loaded.
OpenOutcome openConnection(Connection& connection, const std::string& deviceFolder,
                           const ConfigFilePath& configFile, int& devicePort);

// Closes the open port and releases the library; the port stays claimed, as
// the reader's own. With no open port no vendor entry is called.
void closeConnection(Connection& connection);

}  // namespace vorn

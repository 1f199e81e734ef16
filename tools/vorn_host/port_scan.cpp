/*
 * Carries out the ports command: it asks the vendor library directly, without the plug-in, which
 * ports have a reader that answers. runPorts enters the root folder, reads the baud from the
 * device's configuration, binds two entries of the library and opens and closes one port after
 * another. The results gather in a PortScan, which Output::ports prints as JSON or as lines, and
 * the exit code is drawn from the same data.
 */
#include "tools/vorn_host/port_scan.h"

#include <nlohmann/json.hpp>

#include "hardware_vorn/connection/port_discovery.h"
#include "hardware_vorn/connection/reader_settings.h"
#include "platform/console.h"
#include "platform/library_probe.h"
#include "platform/platform.h"
#include "platform/tooling.h"
#include "tools/vorn_host/plugin_session.h"
#include "vendor/vrn_api.h"

namespace vorn_host {

namespace {

constexpr const char* kCommand = "ports";

// The ports in the order the reader's search tries them: every USB port,
// then every COM port (the search itself starts COM at ComPort).
std::vector<int> searchOrder() {
    std::vector<int> ports;
    for (int p = vorn::kFirstUsbPort; p <= vorn::kLastUsbPort; ++p) ports.push_back(p);
    for (int p = vorn::kFirstComPort; p <= vorn::kLastComPort; ++p) ports.push_back(p);
    return ports;
}

// The library bound for the scan: VRN_Init and VRN_Close only.
class ScanLibrary {
  public:
    // Never fails outright: what could not be loaded or found stays null, and problem() turns that
    // into a reason. Ask it before the first call of answers().
    explicit ScanLibrary(const std::string& path) : probe_(platform::probeLibrary(path)) {
        if (probe_.handle == nullptr) return;
        init_ = reinterpret_cast<VRN_Init_t>(
            platform::findEntry(probe_.handle, vendor::entryName(vendor::Entry::VRN_Init)));
        close_ = reinterpret_cast<VRN_Close_t>(
            platform::findEntry(probe_.handle, vendor::entryName(vendor::Entry::VRN_Close)));
    }
    // The library stays loaded as long as the object, because init_ and close_ point into it.
    ~ScanLibrary() {
        if (probe_.handle != nullptr) platform::releaseLibrary(probe_.handle);
    }
    // A copy would release the same handle a second time.
    ScanLibrary(const ScanLibrary&) = delete;
    ScanLibrary& operator=(const ScanLibrary&) = delete;

    // Empty when both entries are there, else why the scan cannot run, in
    // UTF-8.
    std::string problem(const std::string& path) const {
        const std::string shown = platform::systemToUtf8(path);
        if (probe_.handle == nullptr) {
            return "cannot load " + shown + ": " + platform::systemToUtf8(probe_.reason);
        }
        // Names one missing entry only; when both are missing it is VRN_Init.
        if (init_ == nullptr || close_ == nullptr) {
            return shown + " lacks " + std::string(init_ == nullptr ? "VRN_Init" : "VRN_Close");
        }
        return {};
    }
    // Both pointers are called unchecked, so problem() must have come back empty. VRN_Init gives 0
    // when nothing answers; otherwise the port is closed at once, so the scan holds no port while
    // it asks the next.
    bool answers(int port, int baud) const {
        if (init_(port, baud) == 0) return false;
        close_(port);
        return true;
    }

  private:
    platform::LibraryProbe probe_;
    VRN_Init_t init_ = nullptr;
    VRN_Close_t close_ = nullptr;
};

}  // namespace

// USB ports are counted from 1 for people, with the library's own number in brackets:
// kFirstUsbPort is "USB port 1". COM ports keep their number, so 5 is "COM5", and a number in
// neither range is shown as a plain port.
std::string portName(int port) {
    if (port >= vorn::kFirstUsbPort && port <= vorn::kLastUsbPort) {
        return "USB port " + std::to_string(port - vorn::kFirstUsbPort + 1) + " (" +
               std::to_string(port) + ")";
    }
    if (port >= vorn::kFirstComPort && port <= vorn::kLastComPort) {
        return "COM" + std::to_string(port);
    }
    return "port " + std::to_string(port);
}

ExitCode runPorts(Session& s) {
    // Lives to the end of the function, as the paths below are relative to the folder it enters.
    FolderChange folder;
    if (std::string reason = setUpHost(s.options, folder); !reason.empty()) {
        s.output.failure(kCommand, reason);
        return ExitCode::InitFailed;
    }
    const std::string device = deviceFolderPath(s.options.folder);
    PortScan scan;
    scan.library = absoluteHostPath(device + "\\" + kVendorLibrary);
    // Read as the reader reads it, so the scan asks at the same baud.
    scan.baud =
        static_cast<std::int32_t>(vorn::readSetting(vorn::kComBaud, device + "\\" + kConfigFile));
    const ScanLibrary library(scan.library);
    if (std::string problem = library.problem(scan.library); !problem.empty()) {
        s.output.failure(kCommand, problem);
        return ExitCode::InitFailed;
    }
    for (int port : searchOrder()) {
        // Looked at between ports only: a port already being asked is finished first, and those
        // after it never enter the list.
        if (platform::interruptRequested()) break;
        scan.ports.push_back({port, library.answers(port, scan.baud)});
    }
    // Asked again after the loop, so an interrupt during the last port counts too.
    scan.interrupted = platform::interruptRequested();
    // Printed before the exit code is chosen, so an interrupted scan still shows what it found.
    s.output.ports(scan);
    // An interrupt outweighs the result, even when a port had answered. A full scan without any
    // answer ends as InitFailed.
    if (scan.interrupted) return ExitCode::Interrupted;
    return scan.answered().empty() ? ExitCode::InitFailed : ExitCode::Ok;
}

std::vector<int> PortScan::answered() const {
    std::vector<int> found;
    for (const PortTried& p : ports) {
        if (p.answered) found.push_back(p.port);
    }
    return found;
}

// Output's lines for the scan, beside the command that makes them.
void Output::ports(const PortScan& scan) {
    const std::vector<int> answered = scan.answered();
    if (json_) {
        // The ordered form keeps the keys in the order they are set here.
        nlohmann::ordered_json object;
        object["command"] = kCommand;
        // One answering port is enough, also in an interrupted scan.
        object["ok"] = !answered.empty();
        object["library"] = platform::systemToUtf8(scan.library);
        object["baud"] = scan.baud;
        nlohmann::ordered_json ports = nlohmann::ordered_json::array();
        for (const PortTried& p : scan.ports) {
            ports.push_back(
                {{"port", p.port}, {"name", portName(p.port)}, {"answered", p.answered}});
        }
        object["ports"] = ports;
        object["answered"] = answered;
        printReply(object, scan.interrupted);
        return;
    }
    out_ << "ports: " << platform::systemToUtf8(scan.library) << " at " << scan.baud
         << " baud (ComBaud)\n";
    for (const PortTried& p : scan.ports) {
        out_ << portName(p.port) << ": " << (p.answered ? "answered, closed again" : "no answer")
             << "\n";
    }
    std::string names;
    for (int port : answered) names += (names.empty() ? ": " : ", ") + portName(port);
    // The second number is the ports tried, so an interrupted scan counts only those it reached.
    out_ << "ports: " << answered.size() << " of " << scan.ports.size() << " answered" << names
         << (scan.interrupted ? ", interrupted" : "") << "\n";
}

}  // namespace vorn_host

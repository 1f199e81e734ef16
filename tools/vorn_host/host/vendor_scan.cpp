#include "tools/vorn_host/host/vendor_scan.h"

#include "hardware_vorn/connection/port_discovery.h"
#include "platform/console.h"
#include "platform/library_probe.h"
#include "platform/platform.h"
#include "platform/tooling.h"
#include "tools/vorn_host/translations/translation.h"
#include "vendor/vrn_api.h"

namespace vorn_host {

namespace {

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
    explicit ScanLibrary(const std::string& path) : probe_(platform::probeLibrary(path)) {
        // Both pointers stay null then, and problem() reports the load failure.
        if (probe_.handle == nullptr) return;
        init_ = reinterpret_cast<VRN_Init_t>(
            platform::findEntry(probe_.handle, vendor::entryName(vendor::Entry::VRN_Init)));
        close_ = reinterpret_cast<VRN_Close_t>(
            platform::findEntry(probe_.handle, vendor::entryName(vendor::Entry::VRN_Close)));
    }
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
            return tr("cannot load {1}: {2}", {shown, platform::systemToUtf8(probe_.reason)});
        }
        if (init_ == nullptr || close_ == nullptr) {
            // When both entries are missing, only VRN_Init is named.
            return tr("{1} lacks {2}", {shown, init_ == nullptr ? "VRN_Init" : "VRN_Close"});
        }
        return {};
    }
    bool answers(int port, int baud) const {
        // Zero means that the port did not open, so there is nothing to close.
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

std::string scanPorts(const std::string& libraryPath, const std::vector<std::int32_t>& bauds,
                      PortScan& scan, const ScanProgress& progress) {
    // Filled in before the library is tried, so a scan that cannot run still tells which library
    // and bauds were meant.
    scan.library = platform::systemToUtf8(libraryPath);
    scan.bauds.assign(bauds.begin(), bauds.end());
    // The first baud stands for the scan; an empty list gives 0 and no port is tried.
    scan.baud = bauds.empty() ? 0 : bauds.front();
    const ScanLibrary library(libraryPath);
    if (std::string problem = library.problem(libraryPath); !problem.empty()) return problem;
    if (progress.started) progress.started(scan);
    for (std::int32_t baud : bauds) {
        for (int port : searchOrder()) {
            // This leaves only the port loop; a further baud stops here at its first port while
            // the request stands.
            if (platform::interruptRequested()) break;
            scan.ports.push_back({port, library.answers(port, baud), baud});
            // The reference points into the vector, and a later push_back may move the elements,
            // so a callback must copy what it wants to keep.
            if (progress.tried) progress.tried(scan.ports.back());
        }
    }
    // Asked after the loops, so a request that arrives during the last port marks the scan as
    // well.
    scan.interrupted = platform::interruptRequested();
    return {};
}

std::string scanPorts(const std::string& libraryPath, std::int32_t baud, PortScan& scan) {
    // A source that the caller has already set is kept.
    if (scan.baudSource.empty()) scan.baudSource = "ComBaud";
    return scanPorts(libraryPath, std::vector<std::int32_t>{baud}, scan);
}

}  // namespace vorn_host

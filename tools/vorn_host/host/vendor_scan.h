// The site's vendor library asked on every port of the reader's search, in
// its order, at each baud given; each port that answers is closed again at
// once. For ports, for doctor --fix, which looks for the port and baud that
// answer, and for the bundle.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vorn_host {

// vorn-host ports: each port tried, in the order tried.
struct PortTried {
    int port;
    bool answered;
    int baud;
};

struct PortScan {
    std::string library;     // the vendor library asked
    int baud = 0;            // the first baud asked
    std::vector<int> bauds;  // every baud asked, in order
    std::string baudSource;  // "ComBaud", "--baud" or "--baud all"
    std::vector<PortTried> ports;
    bool interrupted = false;
    std::string advice;  // what to try when no port answered; empty otherwise
    std::vector<int> answered() const {
        std::vector<int> found;
        for (const PortTried& p : ports) {
            if (p.answered) found.push_back(p.port);
        }
        return found;
    }
};

// The bauds that ports --baud all and doctor --fix ask at: the serial rates
// such readers are set to (the maker's library takes any number).
inline constexpr std::int32_t kReaderBauds[] = {9600, 19200, 38400, 57600, 115200};

// What a scan tells as it goes: before the first port, and each port as it
// has answered.
struct ScanProgress {
    std::function<void(const PortScan& scan)> started;
    std::function<void(const PortTried& port)> tried;
};

// scan gets the library's path, the bauds and the ports tried, up to an
// interrupt. Returns why the library cannot be asked (UTF-8); empty when it
// was.
std::string scanPorts(const std::string& libraryPath, const std::vector<std::int32_t>& bauds,
                      PortScan& scan, const ScanProgress& progress = {});
std::string scanPorts(const std::string& libraryPath, std::int32_t baud, PortScan& scan);

}  // namespace vorn_host

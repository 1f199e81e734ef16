// The site's vendor library asked on every port of the reader's search, in
// its order, at each baud given; each port that answers is closed again at
// once. For ports, for doctor --fix, which looks for the port and baud that
// answer, and for the bundle.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/vorn_host/output/results.h"

namespace vorn_host {

class Printer;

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

// Prints a scan's lines that a printer shows as they come, after the fact.
void printScan(const PortScan& scan, Printer& printer);

}  // namespace vorn_host

// The site's vendor library asked on every port of the reader's search, in
// its order, at one baud; each port that answers is closed again at once.
// For ports, and for doctor --fix, which looks for the port and baud that
// answer.
#pragma once

#include <cstdint>
#include <string>

#include "tools/vorn_host/output/results.h"

namespace vorn_host {

// scan gets the library's path and the ports tried, up to an interrupt.
// Returns why the library cannot be asked (UTF-8); empty when it was.
std::string scanPorts(const std::string& libraryPath, std::int32_t baud, PortScan& scan);

}  // namespace vorn_host

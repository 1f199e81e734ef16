// Finding the port the reader answers on, and the claims in the device
// manager's port registries, which every device of the host shares.
#pragma once

#include <cstdint>
#include <optional>

#include "hardware_vorn/connection/vendor_api.h"

namespace vorn {

constexpr int kFirstUsbPort = 1001;
constexpr int kLastUsbPort = 1016;
constexpr int kFirstComPort = 1;
constexpr int kLastComPort = 16;
constexpr int kUsbRangeStart = 1000;      // 1000 or more is claimed as USB
constexpr std::int32_t kSearchMode = -1;  // value of port/fix that selects the search
// A port/fix in neither range: no port is tried at all.
constexpr std::int32_t kUnusableFixedPort = 1000;

inline bool isUsbPort(int port) { return port >= kUsbRangeStart; }

// Asks the registry of the port's own range.
bool isPortClaimed(int port);
void claimPort(int port);
void releasePort(int port);

// The first COM port of the search for the configured port: the port
// itself within 0..16, else 1.
int comSearchStart(std::int32_t configuredPort);

// USB 1001..1016, then COM from comSearchStart(configuredPort) to 16; the
// first free port on which VRN_Init answers.
std::optional<int> searchPorts(const VendorApi& api, std::int32_t configuredPort,
                               std::int32_t baud);
// At most two candidates: the configured port, then the fixed one.
std::optional<int> tryFixedPorts(const VendorApi& api, std::int32_t configuredPort,
                                 std::int32_t fixedPort, std::int32_t baud);

}  // namespace vorn

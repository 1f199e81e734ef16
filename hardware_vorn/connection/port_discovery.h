// Finding the port the reader answers on, and the claims in the device
// manager's port registries, which every device of the host shares.
#pragma once

#include <cstdint>
#include <optional>
#include <set>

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

// The ports this reader has claimed in this load. A claim is never given
// back, since every device of the host shares the registry; so the reader
// takes its own claims for free ports when it initialises again.
using OwnClaims = std::set<int>;

// Whether another device holds the port: never for one of the reader's own
// claims, else the answer of the registry of the port's own range.
bool isPortClaimed(int port, const OwnClaims& own);
// Claims the port in the registry of its own range and records it as own.
void claimPort(int port, OwnClaims& own);

// The first COM port of the search for the configured port: the port
// itself within 0..16, else 1.
int comSearchStart(std::int32_t configuredPort);

// USB 1001..1016, then COM from comSearchStart(configuredPort) to 16; the
// first free port on which VRN_Init answers.
std::optional<int> searchPorts(const VendorApi& api, const OwnClaims& own,
                               std::int32_t configuredPort, std::int32_t baud);
// At most two candidates: the configured port, then the fixed one.
std::optional<int> tryFixedPorts(const VendorApi& api, const OwnClaims& own,
                                 std::int32_t configuredPort, std::int32_t fixedPort,
                                 std::int32_t baud);

}  // namespace vorn

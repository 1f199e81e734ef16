#include "hardware_vorn/connection/port_discovery.h"

#include "hardware_vorn/connection/vendor_api.h"
#include "hardware_vorn/diagnostics/plugin_log.h"
#include "host/hardware.h"

namespace vorn {

namespace {

bool openAnswers(const VendorApi& api, int port, std::int32_t baud) {
    const int answer = api.init()(port, baud);
    log::note(log::Level::Steps, "vendor-init", "port", port, "baud", baud, "answer", answer);
    return answer != 0;
}

bool tryPort(const VendorApi& api, const OwnClaims& own, int port, std::int32_t baud) {
    if (isPortClaimed(port, own)) {
        log::note(log::Level::Decisions, "port-skipped", "port", port, "reason", "claimed");
        return false;
    }
    return openAnswers(api, port, baud);
}

}  // namespace

bool isPortClaimed(int port, const OwnClaims& own) {
    if (own.count(port) != 0) return false;
    // The manager is fetched afresh for every registry call.
    return isUsbPort(port) ? CHardwareMgr::Instance()->isUsbUsed(port)
                           : CHardwareMgr::Instance()->isComUsed(port);
}

void claimPort(int port, OwnClaims& own) {
    // The claim follows the port's own number; the setters' results are not
    // looked at.
    CHardwareMgr* manager = CHardwareMgr::Instance();
    if (isUsbPort(port)) {
        manager->setUsbUsed(port, true);
    } else {
        manager->setComUsed(port, true);
    }
    own.insert(port);
}

int comSearchStart(std::int32_t configuredPort) {
    // Any negative value starts at 1, as -1 does: counting up from one far
    // below 0 (2147483648 reads back as -2147483648) would never end.
    return (configuredPort < 0 || configuredPort > kLastComPort) ? kFirstComPort : configuredPort;
}

std::optional<int> searchPorts(const VendorApi& api, const OwnClaims& own,
                               std::int32_t configuredPort, std::int32_t baud) {
    for (int port = kFirstUsbPort; port <= kLastUsbPort; ++port) {
        if (tryPort(api, own, port, baud)) return port;
    }
    for (int port = comSearchStart(configuredPort); port <= kLastComPort; ++port) {
        if (tryPort(api, own, port, baud)) return port;
    }
    return std::nullopt;
}

std::optional<int> tryFixedPorts(const VendorApi& api, const OwnClaims& own,
                                 std::int32_t configuredPort, std::int32_t fixedPort,
                                 std::int32_t baud) {
    if (fixedPort == kUnusableFixedPort) {
        log::note(log::Level::Decisions, "port-skipped", "port", fixedPort, "reason", "unusable");
        return std::nullopt;
    }
    // Each candidate is looked up in the registry of its own range, the same
    // rule the claim follows, so a port another device holds is never opened.
    for (std::int32_t candidate : {configuredPort, fixedPort}) {
        if (tryPort(api, own, candidate, baud)) return candidate;
    }
    return std::nullopt;
}

}  // namespace vorn

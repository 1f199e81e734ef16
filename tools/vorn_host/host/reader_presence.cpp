#include "tools/vorn_host/host/reader_presence.h"

#include <utility>

#include "hardware_vorn/connection/port_discovery.h"

namespace vorn_host {

ReaderPresence::ReaderPresence(int port, Listed listed) : listed_(std::move(listed)) {
    reopened(port);
}

void ReaderPresence::reopened(int port) {
    port_ = port;
    lost_ = false;
    tracked_ = false;
    if (port < vorn::kFirstComPort || port > vorn::kLastComPort) return;
    // The reader answers on the port now, so a list that lacks it does not
    // keep this port (a driver that names no SERIALCOMM value): it could only
    // ever report a reader lost that is there.
    tracked_ = listed_(port) == std::optional<bool>(true);
}

PresenceStep ReaderPresence::step() {
    if (!tracked_) return PresenceStep::Look;
    const std::optional<bool> listed = listed_(port_);
    // A list that cannot be read this once changes nothing.
    if (!listed) return lost_ ? PresenceStep::StillLost : PresenceStep::Look;
    if (lost_ == !*listed) return lost_ ? PresenceStep::StillLost : PresenceStep::Look;
    lost_ = !*listed;
    return lost_ ? PresenceStep::Lost : PresenceStep::Back;
}

}  // namespace vorn_host

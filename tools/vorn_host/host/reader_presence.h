// Whether the reader of a watch is still there. The maker's library answers
// only yes or no, so a lost reader and an empty one look alike to it; what
// tells them apart is a COM port that leaves the system's list of serial
// ports (a USB-serial adapter unplugged) and comes back. A USB port
// (1001..1016) is the maker's library's own number and names no device of
// the system: it is never asked about.
#pragma once

#include <functional>
#include <optional>

namespace vorn_host {

// Once per step of a watch, before it looks for a card.
enum class PresenceStep {
    Look,       // look for a card as usual
    Lost,       // the port just left the list: say so, look no more
    StillLost,  // still gone: look for nothing
    Back,       // the port is listed again: say so, bring the reader up again, look
};

class ReaderPresence {
  public:
    // Whether COM port N is listed now; empty when the system cannot tell.
    using Listed = std::function<std::optional<bool>(int comPort)>;

    // port: the open port, as the plug-in numbers it.
    ReaderPresence(int port, Listed listed);

    PresenceStep step();
    // The reader was brought up again, maybe on another port.
    void reopened(int port);
    // Whether the list tells anything of the open port.
    bool tracked() const { return tracked_; }
    int port() const { return port_; }

  private:
    Listed listed_;
    int port_ = 0;
    bool tracked_ = false;
    bool lost_ = false;
};

}  // namespace vorn_host

// POSIX names its serial devices (/dev/ttyS0, /dev/ttyUSB0), never COMN,
// and nothing maps the plug-in's COM numbers to them: no answer.
#include "platform/serial_ports.h"

namespace platform {

std::optional<bool> serialPortListed(int) { return std::nullopt; }

}  // namespace platform

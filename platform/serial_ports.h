// Whether a COM port is in the system's list of serial ports now, asked
// without opening or touching the port. A USB-serial adapter's port leaves
// that list when the adapter is unplugged and comes back with it. One
// implementation file per platform.
#pragma once

#include <optional>

namespace platform {

// comPort: N of COMN. Empty when this system keeps no such list.
std::optional<bool> serialPortListed(int comPort);

}  // namespace platform

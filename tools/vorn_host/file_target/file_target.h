// The files that vorn-host writes in one step (the card page, the support
// file, config.ini and its suggested copy) are written beside their target
// and renamed over it. A rename replaces whatever is there: a link, a
// folder's place, a FIFO, even a device node when run as root. So only a
// missing path or a regular file is a target.
#pragma once

#include <string>

namespace vorn_host {

// Why no file may be put in place at path (the system's form), in the
// current language with the path in UTF-8; empty when it may.
std::string refusalToReplace(const std::string& path);

}  // namespace vorn_host

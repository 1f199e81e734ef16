// Loading a library only to look at it, with the system loader's own
// reason when it refuses. One implementation file per platform.
#pragma once

#include <string>

#include "platform/platform.h"

namespace platform {

struct LibraryProbe {
    LibraryHandle handle = nullptr;  // release with releaseLibrary
    std::string reason;              // the loader's text when handle is null
};

// path in this platform's form.
LibraryProbe probeLibrary(const std::string& path);

}  // namespace platform

// dlopen and dlerror.
#include <dlfcn.h>

#include "platform/library_probe.h"

namespace platform {

LibraryProbe probeLibrary(const std::string& path) {
    LibraryProbe probe;
    dlerror();  // forget an earlier error
    probe.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (probe.handle == nullptr) {
        const char* reason = dlerror();
        probe.reason = reason != nullptr ? reason : "dlopen failed";
    }
    return probe;
}

}  // namespace platform

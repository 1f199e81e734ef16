// LoadLibraryA, and the system's text for GetLastError.
#include <windows.h>

#include "platform/library_probe.h"
#include "platform/windows_error_text.h"

namespace platform {

LibraryProbe probeLibrary(const std::string& path) {
    LibraryProbe probe;
    // No dialog box from the system when a dependency is missing.
    const UINT previous = ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE module = ::LoadLibraryA(path.c_str());
    const DWORD error = ::GetLastError();
    ::SetErrorMode(previous);
    probe.handle = reinterpret_cast<LibraryHandle>(module);
    if (module == nullptr) probe.reason = systemErrorText(error);
    return probe;
}

}  // namespace platform

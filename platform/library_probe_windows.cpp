// LoadLibraryA, and the system's text for GetLastError.
#include <windows.h>

#include "platform/library_probe.h"

namespace platform {

namespace {

std::string systemErrorText(DWORD code) {
    char* text = nullptr;
    const DWORD length = ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string result = length > 0 && text != nullptr ? std::string(text, length) : std::string();
    if (text != nullptr) ::LocalFree(text);
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r' ||
                               result.back() == ' ' || result.back() == '.')) {
        result.pop_back();
    }
    const std::string number = "error " + std::to_string(code);
    return result.empty() ? number : number + ": " + result;
}

}  // namespace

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

// Operating-system calls that only the tests, the tools, the host stand-in
// and our reader libraries use: probes of the process, the working folder,
// module paths and code page conversion. Never linked into the plug-in.
// One implementation file per platform (tooling_posix.cpp,
// tooling_windows.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/platform.h"

namespace platform {

// True while the library at that path is mapped in this process
// (RTLD_NOLOAD / GetModuleHandle); it does not load it.
bool isLibraryLoaded(const std::string& path);

// A program that installs a handler receives, instead of a real pause, every
// sleepMs of its own and of the libraries it loads (see sleep_hook.h). An
// empty handler restores the real sleep.
using SleepHandler = std::function<void(std::uint32_t milliseconds)>;
void setSleepHandler(SleepHandler handler);

bool fileExists(const std::string& path);
// Full path of the module (executable or library) that holds the address.
std::string modulePathOf(const void* addressInModule);
// The platform's file name for a shared library called name
// ("name.dll" on Windows, "name.so" elsewhere; no "lib" prefix).
std::string sharedLibraryFileName(const std::string& name);
std::string currentDirectory();
bool changeDirectory(const std::string& path);

// Figures of this process for long-running checks: bytes of heap in use
// (allocated and not freed), open file descriptors or handles, and loaded
// modules (the executable and every library).
std::size_t heapBytesInUse();
std::size_t openHandleCount();
std::size_t loadedModuleCount();

// Text conversion between code page 936 (GBK) and UTF-8. Bytes that do not
// convert are replaced by '?'.
std::string cp936ToUtf8(const std::string& text);
std::string utf8ToCp936(const std::string& text);

}  // namespace platform

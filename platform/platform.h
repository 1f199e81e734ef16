// The operating-system calls that the plug-in, the host stand-in and the
// simulated reader make. One implementation file per platform sits behind
// this header (posix.cpp, windows.cpp); the build picks the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/export.h"

namespace platform {

using LibraryHandle = void*;
// An exported function; cast it to its real type before calling.
using Entry = void (*)();

// Loads a library by a path written with "\" separators, as Windows takes it.
// Returns null when it cannot be loaded.
PLATFORM_API LibraryHandle loadLibrary(const std::string& path);
// Looks an exported entry up by its plain name; null when it is missing.
PLATFORM_API Entry findEntry(LibraryHandle library, const char* name);
PLATFORM_API void releaseLibrary(LibraryHandle library);
// True while the library at that path is mapped in this process
// (RTLD_NOLOAD / GetModuleHandle); it does not load it.
PLATFORM_API bool isLibraryLoaded(const std::string& path);

// Sleeps on the calling thread. A handler installed with setSleepHandler
// receives the value instead, so tests see every pause without waiting.
PLATFORM_API void sleepMs(std::uint32_t milliseconds);
using SleepHandler = std::function<void(std::uint32_t milliseconds)>;
PLATFORM_API void setSleepHandler(SleepHandler handler);  // empty restores the real sleep

// ntohl: a 32-bit value read from memory in network byte order.
PLATFORM_API std::uint32_t networkToHost32(std::uint32_t value);

// A "\"-separated path in this platform's form ("\" becomes "/" on POSIX).
PLATFORM_API std::string nativePath(const std::string& path);
// Moves a file, replacing an existing target when replace is true.
PLATFORM_API bool moveFile(const std::string& source, const std::string& target, bool replace);
PLATFORM_API bool fileExists(const std::string& path);
// Up to count bytes from the start of the file at path, when path names an
// existing regular file; nullopt for a folder, a device, a pipe, a missing
// file or a failed read. Opening never waits, so a device name or a FIFO
// cannot block the caller.
PLATFORM_API std::optional<std::string> regularFilePrefix(const std::string& path,
                                                          std::size_t count);
// Full path of the module (executable or library) that holds the address.
PLATFORM_API std::string modulePathOf(const void* addressInModule);
// The platform's file name for a shared library called name
// ("name.dll" on Windows, "name.so" elsewhere; no "lib" prefix).
PLATFORM_API std::string sharedLibraryFileName(const std::string& name);
PLATFORM_API std::string currentDirectory();
PLATFORM_API bool changeDirectory(const std::string& path);

// Figures of this process for long-running checks: bytes of heap in use
// (allocated and not freed), open file descriptors or handles, and loaded
// modules (the executable and every library).
PLATFORM_API std::size_t heapBytesInUse();
PLATFORM_API std::size_t openHandleCount();
PLATFORM_API std::size_t loadedModuleCount();

// Text conversion between code page 936 (GBK) and UTF-8. Bytes that do not
// convert are replaced by '?'.
PLATFORM_API std::string cp936ToUtf8(const std::string& text);
PLATFORM_API std::string utf8ToCp936(const std::string& text);

}  // namespace platform

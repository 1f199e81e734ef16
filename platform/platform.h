// The operating-system calls that ship inside the plug-in and the host
// stand-in: library loading, sleep, file move, path conversion, byte order,
// and the appending file, local time and thread number of the plug-in's
// log. One implementation file per platform sits behind this header
// (posix.cpp, windows.cpp); the build picks the file. What only tests and
// tools use is in platform/tooling.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

using LibraryHandle = void*;
// An exported function; cast it to its real type before calling.
using Entry = void (*)();

// Loads a library by a path written with "\" separators, as Windows takes it.
// Returns null when it cannot be loaded.
LibraryHandle loadLibrary(const std::string& path);
// Looks an exported entry up by its plain name; null when it is missing.
Entry findEntry(LibraryHandle library, const char* name);
void releaseLibrary(LibraryHandle library);

// Sleeps on the calling thread (Sleep / nanosleep). When the process's main
// program exports a sleep hook (platform/sleep_hook.h), the pause goes to that
// hook instead, so a test program sees the pauses of every module it loads.
void sleepMs(std::uint32_t milliseconds);

// ntohl: a 32-bit value read from memory in network byte order.
std::uint32_t networkToHost32(std::uint32_t value);

// A "\"-separated path in this platform's form ("\" becomes "/" on POSIX).
std::string nativePath(const std::string& path);
// Moves a file, replacing an existing target when replace is true. A move to
// another volume copies the file to a temporary file beside the target and
// then puts it in the target's place in one step: the older target is never
// touched until the copy is whole, and after a failure it is as it was, the
// temporary file is gone and the source stays.
bool moveFile(const std::string& source, const std::string& target, bool replace);
// Whether a path whose last part is a symbolic link (on Windows, any
// reparse point) is followed to its target or taken as no regular file.
enum class Links { Follow, Refuse };
// Up to count bytes from the start of the file at path, when path names an
// existing regular file; nullopt for a folder, a device, a pipe, a socket, a
// missing file, a failed read, and a link when links are refused. Opening
// never waits, so a device name or a FIFO cannot block the caller.
std::optional<std::string> regularFilePrefix(const std::string& path, std::size_t count,
                                             Links links = Links::Follow);
// The whole content of the file at path, under the same rule.
std::optional<std::string> regularFileContent(const std::string& path);

// The path made absolute against the current folder, in this platform's
// form; unchanged when it cannot be resolved.
std::string absolutePath(const std::string& path);

// A file open for appending; kNoFile when none.
using FileHandle = std::intptr_t;
constexpr FileHandle kNoFile = -1;
// Opens the file at path for appending, creating it when missing; with
// truncate it is emptied first. Others may read, rename or delete it while
// it is open. kNoFile when it cannot be opened (a read-only folder) or is
// no regular file (a FIFO, a socket, a terminal, a symbolic link, which is
// never followed); it never waits.
FileHandle openForAppend(const std::string& path, bool truncate);
// Writes the bytes at the file's end, all or none: when not all were written
// (a full volume), the part that was is cut off again, so the file ends as
// it did before. False when not all were written.
bool appendToFile(FileHandle file, const std::string& bytes);
// The file's size in bytes; 0 when it cannot be told.
std::uint64_t fileSize(FileHandle file);
void closeFile(FileHandle file);

// The local wall-clock time.
struct LocalTime {
    int year, month, day, hour, minute, second, millisecond;
};
LocalTime localTime();
// The calling thread's number as the system's tools show it.
unsigned long currentThreadId();

}  // namespace platform

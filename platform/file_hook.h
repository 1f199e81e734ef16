// How a file call reaches the program's refusal across module boundaries,
// as a pause reaches its sleep handler (sleep_hook.h): the test program
// exports one C function under kFileHookName (with setFileRefusal, in
// file_refusal.cpp), and every module's copy of moveFile and openForAppend
// asks it first. It lets a test refuse what the system would not refuse it:
// POSIX renames a file that another program holds open, and root writes to
// any folder. A host that exports no such function gets the system's calls.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The calls a refusal is asked about.
enum class FileCall : int { Move = 0, OpenForAppend = 1 };

namespace detail {

// Nonzero when the call on path (a move's target) is refused.
using FileHook = int (*)(int call, const char* path);
constexpr const char* kFileHookName = "vorn_file_hook";

// The system's calls (platform file).
bool systemMoveFile(const std::string& source, const std::string& target, bool replace);
std::intptr_t systemOpenForAppend(const std::string& path, bool truncate);
// The main program's exported function of that name, or null (platform file).
FileHook findProgramFileHook();

}  // namespace detail

}  // namespace platform

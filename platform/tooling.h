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

#include "platform/file_hook.h"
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

// A program that installs a refusal is asked before every moveFile and
// openForAppend of its own and of the libraries it loads (see file_hook.h),
// with the call and its path (a move's target). A refused move fails as a
// rename the system refuses does, both files as they were; a refused open
// gives kNoFile, as in a folder that cannot be written. An empty refusal
// refuses nothing.
using FileRefusal = std::function<bool(FileCall call, const std::string& path)>;
void setFileRefusal(FileRefusal refusal);

// Paths come in two forms. The system's own (the current folder, a module's
// path, a path the user gave) are UTF-8 on POSIX and in the ANSI code page
// on Windows, as the system's narrow calls take them. The plug-in's own are
// relative, written with "\" and in code page 936; only these are walked as
// code page 936 characters (nativePath). The calls below take either.

// A relative path of the plug-in under a folder of the system, in the
// system's form: the folder stays as it is, the plug-in's part keeps its
// bytes (the plug-in's own file calls pass them on so) and gets this
// platform's separators.
std::string joinPath(const std::string& systemFolder, const std::string& pluginPath);

// The folder that holds the file or folder at a system path, without the
// separator; empty when the path names no folder.
std::string parentFolder(const std::string& systemPath);

// What is at a path, found without opening it: a FIFO must not be opened,
// since an open waits for a writer.
enum class PathKind { Missing, File, Folder, Fifo, Other };
PathKind pathKind(const std::string& path);

bool fileExists(const std::string& path);
// The longest path, in characters, that the system's narrow calls take: a
// folder to enter (258 on Windows, MAX_PATH less the null and a final
// separator) and a file to open (259); PATH_MAX less the null on POSIX.
std::size_t longestFolderPath();
std::size_t longestFilePath();
bool directoryExists(const std::string& path);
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

// Text conversion between the system's form and UTF-8: none on POSIX; the
// ANSI code page on Windows. What the code page lacks becomes '?'.
std::string systemToUtf8(const std::string& text);
std::string utf8ToSystem(const std::string& text);
// The code page of the system's form: the ANSI code page on Windows, 65001
// (UTF-8) on POSIX.
unsigned systemCodePage();

// A folder or file of the system whose name the system's form cannot hold:
// on Windows, a name with a character that the ANSI code page lacks, which
// the narrow calls see as '?'. The name in UTF-8; empty when the form holds
// it, and always on POSIX.
std::string currentDirectoryOutsideCodePage();
std::string modulePathOutsideCodePage(const void* addressInModule);
// The first word of the program's command line that the system's form
// cannot hold, in UTF-8; empty when there is none.
std::string argumentOutsideCodePage();

}  // namespace platform

// File calls of vorn-host's site kit: listing a folder, writing a file that
// must not exist yet (a backup), and putting a file in place in one step.
// Paths in this platform's form. One implementation file per platform
// (site_files_posix.cpp, site_files_windows.cpp).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct FolderEntry {
    std::string name;  // the system's form
    bool folder = false;
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // seconds since 1970-01-01 UTC
};

// The entries of a folder, without "." and "..", sorted by name; nullopt
// when it cannot be listed.
std::optional<std::vector<FolderEntry>> listFolder(const std::string& path);

// Creates the file, failing when anything is at path already, writes the
// bytes and flushes them to the disk. After a failure nothing of it is left.
// reason: the system's text for the failure, in the system's form.
bool writeNewFile(const std::string& path, const std::string& bytes, std::string& reason);

// Moves source over target in one step: a crash leaves target either as it
// was or as source, and the target's old bytes are never partly replaced.
bool replaceFile(const std::string& source, const std::string& target, std::string& reason);

// Whether a move that replaces can put a file at path, where one is: a
// folder there cannot be replaced; on Windows neither can a read-only file
// nor one that another program holds open without letting it be deleted.
enum class Replacing { Possible, ReadOnly, Held, Folder };
Replacing replacing(const std::string& path);

// What a file put in place in one step would replace at path, its last part
// taken as it is (a link is not followed): nothing, a regular file, or what
// must not become a file (a link, a folder, a FIFO or pipe, a device).
enum class Target { Missing, File, Link, Folder, Pipe, Device, Other };
Target targetAt(const std::string& path);

// Removes a file; false when it cannot (also when it is missing).
bool removeFile(const std::string& path);

}  // namespace platform

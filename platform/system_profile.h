// The system's own reading of an INI file, where the system has one: the
// profile functions of Windows (GetPrivateProfileString). Elsewhere there
// is none, and the caller reads the file with its own reader. One
// implementation file per platform.
#pragma once

#include <optional>
#include <string>

namespace platform {

struct SystemProfileValue {
    bool answered = false;             // false: this system has no profile functions
    std::optional<std::string> value;  // the key's value; empty: no such key (or file)
};

// Whether this system has profile functions that systemProfileValue asks.
bool hasSystemProfile();

// The value of key in section of the file at path ("\" separators, relative
// to the current folder) as the system's profile functions read it, in the
// ANSI code page, read anew from the file. The caller makes sure that path
// names a regular file: the system would open a FIFO or a device and wait.
SystemProfileValue systemProfileValue(const std::string& path, const std::string& section,
                                      const std::string& key);

}  // namespace platform

// The version a module file carries, for the host program's --version.
// One implementation file per platform: on Windows the file's version
// resource, elsewhere the build's own version, since the program and the
// plug-in are built together.
#pragma once

#include <optional>
#include <string>

namespace platform {

// "major.minor.patch.build" of the module at path; nullopt when the file
// carries no version.
std::optional<std::string> moduleVersion(const std::string& path);

}  // namespace platform

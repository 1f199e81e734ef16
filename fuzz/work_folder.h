// The folder a target works in: a new one under the temporary folder
// ($TMPDIR), made the current folder, since the plug-in and the host find
// their files by relative paths.
#pragma once

#include <filesystem>
#include <string>

namespace fuzz_support {

std::filesystem::path enterWorkFolder(const std::string& name);

}  // namespace fuzz_support

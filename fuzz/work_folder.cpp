/*
 * Makes a new, uniquely named folder under the temporary folder and switches the process into it,
 * aborting if either step fails.
 */
#include "fuzz/work_folder.h"

#include <stdlib.h>

#include <vector>

#include "fuzz/oracles.h"
#include "platform/tooling.h"

namespace fuzz_support {

std::filesystem::path enterWorkFolder(const std::string& name) {
    const std::string pattern =
        (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
    // mkdtemp writes the chosen name over the X's, so it needs a writable, zero-ended copy.
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    oracle::require(mkdtemp(path.data()) != nullptr, "a work folder");
    const std::filesystem::path folder = std::filesystem::canonical(path.data());
    oracle::require(platform::changeDirectory(folder.string()), "the work folder is current");
    return folder;
}

}  // namespace fuzz_support

// What may stand where vorn-host is to write a file in one step, beside a
// regular file: each kind this system can make, made by the test itself.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vorn_test {

struct TargetCase {
    const char* what;
    std::string name;  // the path given, in the test's folder
    // Puts the thing at path.
    std::function<void(const std::filesystem::path& path)> make;
    // Whether it is still there as made.
    std::function<bool(const std::filesystem::path& path)> kept;
    const char* english;  // what the refusal says, in part
    const char* chinese;
};

// The kinds of this platform (file_target_posix_tests.cpp,
// file_target_windows_tests.cpp): a FIFO and links; a device name.
std::vector<TargetCase> platformTargetCases();

}  // namespace vorn_test

// A device name, which Windows takes for the device in any folder: a
// refusal that failed would write nothing there that is kept.
#include "file_target_cases.h"

namespace vorn_test {

std::vector<TargetCase> platformTargetCases() {
    return {
        {"the null device", "NUL", [](const std::filesystem::path&) {},
         [](const std::filesystem::path&) { return true; }, "is a device", "是一个设备"},
    };
}

}  // namespace vorn_test

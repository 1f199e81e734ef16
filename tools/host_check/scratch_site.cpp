#include "tools/host_check/scratch_site.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace host_check {

namespace fs = std::filesystem;

const TestCards kTestCards = {"0012345678", "0305419896", "440106199304151235", "20210601",
                              "20410601"};

namespace {

// The simulated reader's scenario (UTF-8): a reader on USB port 1001 with
// the three cards of kTestCards.
constexpr const char* kScenario =
    "port = 1001\n"
    "em_card = 0x00BC614E\n"
    "mifare_card = 305419896\n"
    "id.name = \xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E\n"
    "id.sex = \xE7\x94\xB7\n"
    "id.nation = \xE6\xB1\x89\n"
    "id.birth = 19930415\n"
    "id.address = Guangzhou\n"
    "id.number = 440106199304151235\n"
    "id.authority = Guangzhou\n"
    "id.validity = 20210601-20410601\n"
    "photo = write\n";

std::string uniqueName() {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return "vorn-host-check-" + std::to_string(ticks);
}

}  // namespace

std::string makeScratchSite(const std::string& simulatedReader, const std::string& deviceFolder,
                            std::string& why) {
    std::error_code error;
    const fs::path root = fs::temp_directory_path(error) / uniqueName();
    const fs::path device = root / "hardware" / deviceFolder;
    if (!error) fs::create_directories(device, error);
    if (!error) fs::create_directories(root / "img", error);
    if (!error) fs::copy_file(fs::u8path(simulatedReader), device / "ThirdInOne.dll", error);
    if (error) {
        why = error.message();
        return {};
    }
    std::ofstream(device / "scenario.txt", std::ios::binary) << kScenario;
    return root.u8string();
}

void removeScratchSite(const std::string& folder) {
    std::error_code ignored;
    fs::remove_all(fs::u8path(folder), ignored);
}

}  // namespace host_check

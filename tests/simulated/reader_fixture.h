// A temporary device folder holding a copy of the simulated reader, its
// scenario and its trace, and the library loaded from there with the
// platform layer, as the plug-in loads it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/tooling.h"
#include "vendor/vrn_api.h"

namespace sim_test {

// The folder of the test executable: the build's bin/.
std::filesystem::path binDirectory();
// bin/simulated/[<variant>/]ThirdInOne.dll; variant e.g. "without_VRN_Beep2".
std::filesystem::path builtReader(const std::string& variant = "");

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);

// The eleven entries, bound by name; a missing one is null.
struct Entries {
    VRN_Init_t init = nullptr;
    VRN_Close_t close = nullptr;
    VRN_Beep2_t beep2 = nullptr;
    VRN_Led_t led = nullptr;
    VRN_LoadKey_t loadKey = nullptr;
    VRN_LookupCard_t lookupCard = nullptr;
    VRN_Authenticate_t authenticate = nullptr;
    VRN_ReadMefire_t readMefire = nullptr;
    VRN_WriteMefire_t writeMefire = nullptr;
    VRN_GT_Halt_t halt = nullptr;
    VRN_GT_Reset_t reset = nullptr;
};

class DeviceFolder {
  public:
    // Creates the folder and copies the reader (variant) into it.
    explicit DeviceFolder(const std::string& variant = "");
    ~DeviceFolder();
    DeviceFolder(const DeviceFolder&) = delete;
    DeviceFolder& operator=(const DeviceFolder&) = delete;

    // The folder as the loaded reader sees it (absolute, native form).
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path libraryPath() const { return path_ / "ThirdInOne.dll"; }
    std::string nativeFile(const std::string& name) const;

    void writeScenario(const std::string& text);
    void removeScenario();
    std::vector<std::string> trace() const;
    void clearTrace();

    // Loads the library (the fixture's checks fail when it cannot).
    bool load();
    void unload();
    bool loaded() const { return library_ != nullptr; }
    platform::LibraryHandle library() const { return library_; }
    const Entries& vrn() const { return entries_; }

  private:
    std::filesystem::path path_;
    platform::LibraryHandle library_ = nullptr;
    Entries entries_;
};

// Bytes as lowercase hex, for readable failure messages.
std::string hex(const std::uint8_t* data, std::size_t count);
std::string hex(const std::string& bytes);

}  // namespace sim_test

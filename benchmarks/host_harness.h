// What the soak program and the benchmarks share: a host folder laid out as
// a host keeps it, and the plug-in loaded from beside the program the way a
// host loads it.
#pragma once

#include <filesystem>
#include <string>

#include "host/hardware.h"

namespace vorn_bench {

// The folder that holds this program and every built module.
std::filesystem::path binDirectory();

// A temporary host folder: hardware\VORN\ with the simulated reader, its
// scenario and config.ini, and img\. The current folder while it lives.
class HostFolder {
  public:
    HostFolder();
    ~HostFolder();
    HostFolder(const HostFolder&) = delete;
    HostFolder& operator=(const HostFolder&) = delete;

    static constexpr const char* kDeviceFolder = "VORN";
    // The reader library as the plug-in names it.
    static constexpr const char* kReaderPath = ".\\hardware\\VORN\\ThirdInOne.dll";

    std::filesystem::path deviceDirectory() const;
    void writeScenario(const std::string& text) const;
    void writeConfig(const std::string& text) const;
    // The reader appends a line per call; long runs drop the file now and
    // then so it stays small.
    void clearTrace() const;

  private:
    std::filesystem::path root_;
    std::string previousDirectory_;
};

// hardware_VORN loaded from beside the program; its reader is the device
// that the module registered.
class LoadedPlugin {
  public:
    LoadedPlugin();
    ~LoadedPlugin();
    LoadedPlugin(const LoadedPlugin&) = delete;
    LoadedPlugin& operator=(const LoadedPlugin&) = delete;

    bool loaded() const { return device_ != nullptr; }
    IHardware& device() const { return *device_; }
    ItfCardReaderIC& ic() const;
    ItfCardReader2nd& reader2nd() const;

  private:
    void* handle_ = nullptr;
    IHardware* device_ = nullptr;
};

}  // namespace vorn_bench

// The plug-in as a host loads it: the module from beside this program, and
// the reader its registrar hands to the device manager.
#pragma once

#include <string>

#include "host/hardware.h"
#include "platform/platform.h"
#include "tools/vorn_host/host/site.h"

namespace vorn_host {

// The plug-in module, loaded as the host loads it, and the device its
// registrar handed to the device manager; unloaded when it goes out of scope.
class PluginModule {
  public:
    PluginModule() = default;
    ~PluginModule();
    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;

    // An empty answer when it loaded, else the reason.
    std::string load(const std::string& path);
    IHardware* device() const { return device_; }

  private:
    platform::LibraryHandle handle_ = nullptr;
    IHardware* device_ = nullptr;
};

// Where the plug-in is: hardware_VORN.so or .dll beside this program, or one
// folder up; in the system's form.
struct PluginSearch {
    std::string path;     // where it was found, else where it was looked for first
    std::string problem;  // why it cannot be loaded from there, UTF-8; empty when it can
};
PluginSearch findPlugin();

// Loads the plug-in and initialises the reader it registered; the reason
// when that fails (UTF-8).
std::string bringUpReader(const HostOptions& options, PluginModule& plugin);

}  // namespace vorn_host

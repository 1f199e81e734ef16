// The pieces a host puts around a device, each undone when it goes out of
// scope: message display, event listener, current folder, loaded plug-in.
#pragma once

#include <ostream>
#include <string>

#include "host/hardware.h"
#include "platform/tooling.h"
#include "tools/vorn_host/output.h"

namespace vorn_host {

// Shows every message box as one line on err and answers it at once, so the
// program never waits for a person.
class MessageCapture {
  public:
    MessageCapture(std::ostream& err, Observations& observed);
    ~MessageCapture();
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;
};

// Keeps a copy of every read event (1002) while the device raises it.
class EventCapture {
  public:
    explicit EventCapture(Observations& observed);
    ~EventCapture();
    EventCapture(const EventCapture&) = delete;
    EventCapture& operator=(const EventCapture&) = delete;

  private:
    int id_;
};

// Enters a folder and goes back to the one before.
class FolderChange {
  public:
    FolderChange() = default;
    ~FolderChange();
    FolderChange(const FolderChange&) = delete;
    FolderChange& operator=(const FolderChange&) = delete;
    bool enter(const std::string& folder);

  private:
    std::string previous_;
};

// The plug-in module, loaded as the host loads it, and the device its
// registrar handed to the device manager.
class PluginModule {
  public:
    PluginModule() = default;
    ~PluginModule();
    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;

    bool load(const std::string& path);
    IHardware* device() const { return device_; }

  private:
    platform::LibraryHandle handle_ = nullptr;
    IHardware* device_ = nullptr;
};

// <folder of this program>/hardware_VORN.so or .dll.
std::string pluginPath();

}  // namespace vorn_host

// The pieces a host puts around a device, each undone when it goes out of
// scope: message display, event listener, current folder, loaded plug-in.
#pragma once

#include <ostream>
#include <string>

#include "host/hardware.h"
#include "platform/platform.h"
#include "platform/tooling.h"
#include "tools/vorn_host/options.h"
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

    // An empty answer when it loaded, else the reason.
    std::string load(const std::string& path);
    IHardware* device() const { return device_; }

  private:
    platform::LibraryHandle handle_ = nullptr;
    IHardware* device_ = nullptr;
};

// <folder of this program>/hardware_VORN.so or .dll, in this platform's form.
std::string pluginPath();

// Where the reader puts identity photos, relative to the root folder.
constexpr const char* kPhotoFolder = "img";
// A host installation has img\ beside hardware\; a bare device folder gets
// one so the photo can be handed over.
void ensurePhotoFolder();

// A path under the current folder, written with "\" as the host writes it,
// made absolute in this platform's form.
std::string absoluteHostPath(const std::string& relative);
// hardware\<folder>: where the device's files live.
std::string deviceFolderPath(const std::string& folder);

// Language, translation table and root folder; the reason when one fails.
std::string setUpHost(const Options& options, FolderChange& folder);
// Loads the plug-in and initialises the reader it registered; the reason
// when that fails.
std::string bringUpReader(const Options& options, PluginModule& plugin);

}  // namespace vorn_host

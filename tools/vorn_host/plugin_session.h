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

// Shows every message box as one line of the output and answers it at once,
// so the program never waits for a person.
class MessageCapture {
  public:
    MessageCapture(Output& output, Observations& observed);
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

// Where the plug-in is: hardware_VORN.so or .dll beside this program, or one
// folder up; in the system's form.
struct PluginSearch {
    std::string path;     // where it was found, else where it was looked for first
    std::string problem;  // why it cannot be loaded from there, UTF-8; empty when it can
};
PluginSearch findPlugin();

// Why a host cannot work in a folder whose name the system's code page
// cannot hold; what names the folder, e.g. "the root folder".
std::string outsideCodePageProblem(const std::string& what, const std::string& nameUtf8);

// Where the reader puts identity photos, relative to the root folder.
constexpr const char* kPhotoFolder = "img";
// A host installation has img\ beside hardware\; a bare device folder gets
// one so the photo can be handed over.
void ensurePhotoFolder();

// A relative path of the plug-in ("\" separators, code page 936) under the
// current folder, in the system's form.
std::string absoluteHostPath(const std::string& relative);
// hardware\<folder>: where the device's files live.
std::string deviceFolderPath(const std::string& folder);
// The device's files in that folder.
constexpr const char* kConfigFile = "config.ini";
constexpr const char* kVendorLibrary = "ThirdInOne.dll";

// Language, translation table and root folder; the reason when one fails
// (UTF-8, as every reason below).
std::string setUpHost(const Options& options, FolderChange& folder);
// Loads the plug-in and initialises the reader it registered; the reason
// when that fails.
std::string bringUpReader(const Options& options, PluginModule& plugin);

}  // namespace vorn_host

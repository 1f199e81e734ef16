#include "tools/vorn_host/plugin_session.h"

#include <cstdint>
#include <filesystem>

#include "host/seams.h"
#include "host/services.h"
#include "host/translation.h"
#include "platform/library_probe.h"
#include "platform/platform.h"
#include "tools/vorn_host/message_codes.h"

namespace vorn_host {

namespace {

constexpr int kReadEvent = 1002;
constexpr int kMessageAnswer = 1;  // IDOK
constexpr const char* kPluginName = "hardware_VORN";
// Empty when the file can be read as a translation table, else why not.
std::string translationTableProblem(const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return path + " is a folder, not a file";
    // Opened without waiting: a FIFO in the table's place must not hang.
    if (!platform::regularFilePrefix(path, 0)) return path + " cannot be opened";
    if (!loadTranslationTable(path)) return path + " cannot be read";
    return {};
}

}  // namespace

MessageCapture::MessageCapture(std::ostream& err, Observations& observed) {
    host_seam::setMessageBoxDisplay(
        [&err, &observed](const std::string& text, unsigned int flags, unsigned int) {
            const MessageSeen seen{messageCodeOf(text, flags), platform::cp936ToUtf8(text), flags};
            observed.messages.push_back(seen);
            err << messageLine(seen) << std::endl;
            return kMessageAnswer;
        });
}

MessageCapture::~MessageCapture() { host_seam::setMessageBoxDisplay(nullptr); }

EventCapture::EventCapture(Observations& observed) {
    id_ = CEventManager::Instance()->subscribe([&observed](int event, std::intptr_t, void* data) {
        if (event != kReadEvent || data == nullptr) return;
        // The list lives only while notify runs: copy it now.
        const auto& fields = *static_cast<const std::vector<std::string>*>(data);
        EventSeen seen{event, {}};
        for (const std::string& field : fields) {
            seen.fields.push_back(platform::cp936ToUtf8(field));
        }
        observed.events.push_back(seen);
    });
}

EventCapture::~EventCapture() { CEventManager::Instance()->unsubscribe(id_); }

FolderChange::~FolderChange() {
    if (!previous_.empty()) platform::changeDirectory(previous_);
}

bool FolderChange::enter(const std::string& folder) {
    const std::string current = platform::currentDirectory();
    if (!platform::changeDirectory(folder)) return false;
    if (previous_.empty()) previous_ = current;
    return true;
}

PluginModule::~PluginModule() {
    if (handle_ != nullptr) platform::releaseLibrary(handle_);
}

std::string PluginModule::load(const std::string& path) {
    const auto& devices = CHardwareMgr::Instance()->hardwares();
    const std::size_t before = devices.size();
    platform::LibraryProbe probe = platform::probeLibrary(path);
    handle_ = probe.handle;
    if (handle_ == nullptr) return "cannot load " + path + ": " + probe.reason;
    // The registrar adds its reader while the module loads.
    if (devices.size() > before) device_ = devices.back();
    return {};
}

namespace {
// The folder of path with its own separator, which this platform's loader
// takes; empty when path names no folder.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}
}  // namespace

std::string pluginPath() {
    const std::string self = platform::modulePathOf(reinterpret_cast<const void*>(&pluginPath));
    const std::string name = platform::sharedLibraryFileName(kPluginName);
    const std::string folder = folderOf(self);
    // Beside the program, or one folder up: the package keeps the program in
    // tools\ under the host folder that holds the plug-in.
    const std::string beside = folder + name;
    if (folder.empty() || platform::fileExists(beside)) return beside;
    const std::string parent = folderOf(folder.substr(0, folder.size() - 1));
    return !parent.empty() && platform::fileExists(parent + name) ? parent + name : beside;
}

}  // namespace vorn_host

namespace vorn_host {

void ensurePhotoFolder() {
    std::error_code ignored;
    std::filesystem::create_directory(kPhotoFolder, ignored);
}

std::string absoluteHostPath(const std::string& relative) {
    return platform::nativePath(platform::currentDirectory() + "\\" + relative);
}

std::string deviceFolderPath(const std::string& folder) { return "hardware\\" + folder; }

std::string setUpHost(const Options& options, FolderChange& folder) {
    g_systemLanguageCode = options.language;
    g_enableTranslate = options.translate ? 1 : 0;
    if (!options.translations.empty()) {
        if (std::string problem = translationTableProblem(options.translations); !problem.empty()) {
            return "cannot read translation table: " + problem;
        }
    }
    if (!options.root.empty() && !folder.enter(options.root)) {
        return "cannot enter root folder " + options.root;
    }
    return {};
}

std::string bringUpReader(const Options& options, PluginModule& plugin) {
    if (std::string reason = plugin.load(pluginPath()); !reason.empty()) return reason;
    IHardware* device = plugin.device();
    if (device == nullptr) return "the plug-in registered no reader";
    device->deviceFolder = options.folder;
    if (!device->initialize()) {
        return "initialisation failed (" + absoluteHostPath(deviceFolderPath(options.folder)) + ")";
    }
    return {};
}

}  // namespace vorn_host

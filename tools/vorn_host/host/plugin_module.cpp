#include "tools/vorn_host/host/plugin_module.h"

#include "platform/library_probe.h"
#include "platform/tooling.h"
#include "tools/vorn_host/translations/translation.h"

namespace vorn_host {

namespace {
constexpr const char* kPluginName = "hardware_VORN";
}  // namespace

PluginModule::~PluginModule() {
    if (handle_ != nullptr) platform::releaseLibrary(handle_);
}

std::string PluginModule::load(const std::string& path) {
    const auto& devices = CHardwareMgr::Instance()->hardwares();
    // Counted before the load, so that a reader already in the list is not taken for the
    // plug-in's: with 1 before and 2 after, the last one is new.
    const std::size_t before = devices.size();
    platform::LibraryProbe probe = platform::probeLibrary(path);
    handle_ = probe.handle;
    if (handle_ == nullptr) {
        return tr("cannot load {1}: {2}",
                  {platform::systemToUtf8(path), platform::systemToUtf8(probe.reason)});
    }
    // The registrar adds its reader while the module loads.
    if (devices.size() > before) device_ = devices.back();
    // Success here means only that the library loaded. The device stays null when nothing was
    // registered, which bringUpReader tests for itself.
    return {};
}

PluginSearch findPlugin() {
    const void* self = reinterpret_cast<const void*>(&findPlugin);
    const std::string name = platform::sharedLibraryFileName(kPluginName);
    const std::string folder = platform::parentFolder(platform::modulePathOf(self));
    PluginSearch search{platform::joinPath(folder, name), {}};
    if (const std::string lacking = platform::modulePathOutsideCodePage(self); !lacking.empty()) {
        // UTF-8 holds no separator byte inside a character.
        search.problem =
            tr("this program's folder {1} has characters that this system's code page ({2}) "
               "lacks: a host there needs a system code page that holds them (936 for Chinese "
               "names), or a folder name in code page {2}",
               {lacking.substr(0, lacking.find_last_of("/\\")),
                std::to_string(platform::systemCodePage())});
        return search;
    }
    // Beside the program, or one folder up: the package keeps the program in
    // tools\ under the host folder that holds the plug-in.
    if (platform::fileExists(search.path)) return search;
    const std::string parent = platform::parentFolder(folder);
    if (!parent.empty() && platform::fileExists(platform::joinPath(parent, name))) {
        search.path = platform::joinPath(parent, name);
        return search;
    }
    search.problem = tr("the plug-in {1} is neither beside this program (in {2}) nor one folder up",
                        {name, platform::systemToUtf8(folder)});
    return search;
}

// Stops at the first step that fails and returns its reason. The caller owns the plugin object, so
// a library loaded here stays loaded after a failed initialisation until that object goes.
std::string bringUpReader(const HostOptions& options, PluginModule& plugin) {
    const PluginSearch search = findPlugin();
    if (!search.problem.empty()) return search.problem;
    if (std::string reason = plugin.load(search.path); !reason.empty()) return reason;
    IHardware* device = plugin.device();
    if (device == nullptr) return tr("the plug-in registered no reader");
    // Set before initialize(), so that the reader knows its folder when it starts.
    device->deviceFolder = options.folder;
    if (!device->initialize()) {
        return tr("initialisation failed ({1})",
                  {platform::systemToUtf8(absoluteHostPath(deviceFolderPath(options.folder)))});
    }
    return {};
}

}  // namespace vorn_host

/*
 * Sets up what the reader's plug-in needs from a host and takes it down again. setUpHost goes
 * first: it sets the language, checks the translation table and enters the root folder, from which
 * the relative paths here are then counted. bringUpReader follows, finding the plug-in, loading it
 * and initialising the reader it registered. The two captures are separate and copy message boxes
 * and read events into one Observations, turning texts into UTF-8 on the way. Steps that can fail
 * return a reason as text, and an empty one means success.
 */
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

// Only this event's data is taken to be a list of strings; the cast in EventCapture rests on it.
constexpr int kReadEvent = 1002;
constexpr int kMessageAnswer = 1;  // IDOK
constexpr const char* kPluginName = "hardware_VORN";
// Empty when the file can be read as a translation table, else why not.
std::string translationTableProblem(const std::string& path) {
    const std::string shown = platform::systemToUtf8(path);
    // Tested first, so a folder gets its own reason instead of a general one about opening.
    if (platform::directoryExists(path)) return shown + " is a folder, not a file";
    // Opened without waiting: a FIFO in the table's place must not hang.
    if (!platform::regularFilePrefix(path, 0)) return shown + " cannot be opened";
    // The full load comes last, when the path is known to be a file that opens, so a failure here
    // is about its content.
    if (!loadTranslationTable(path)) return shown + " cannot be read";
    return {};
}

}  // namespace

// The handler keeps references to output and observed, so both must outlive this object.
MessageCapture::MessageCapture(Output& output, Observations& observed) {
    host_seam::setMessageBoxDisplay(
        [&output, &observed](const std::string& text, unsigned int flags, unsigned int) {
            // The code is looked up from the text as it arrived, before the conversion to UTF-8.
            const MessageSeen seen{messageCodeOf(text, flags), platform::cp936ToUtf8(text), flags};
            observed.messages.push_back(seen);
            output.message(seen);
            return kMessageAnswer;
        });
}

// Sets no display at all instead of bringing back an earlier one, so two captures must not
// overlap.
MessageCapture::~MessageCapture() { host_seam::setMessageBoxDisplay(nullptr); }

// The listener writes through a reference to observed, which must live until the destructor
// unsubscribes.
EventCapture::EventCapture(Observations& observed) {
    id_ = CEventManager::Instance()->subscribe([&observed](int event, std::intptr_t, void* data) {
        // Other events may carry data of another kind, so they are dropped before the cast.
        if (event != kReadEvent || data == nullptr) return;
        // The list lives only while notify runs: copy it now.
        const auto& fields = *static_cast<const std::vector<std::string>*>(data);
        EventSeen seen{event, {}};
        // Empty fields are copied too, which keeps each field's position and the count right.
        for (const std::string& field : fields) {
            seen.fields.push_back(platform::cp936ToUtf8(field));
        }
        observed.events.push_back(seen);
    });
}

EventCapture::~EventCapture() { CEventManager::Instance()->unsubscribe(id_); }

FolderChange::~FolderChange() {
    // previous_ is set only by an enter that worked, so an unused or failed change moves nowhere.
    if (!previous_.empty()) platform::changeDirectory(previous_);
}

bool FolderChange::enter(const std::string& folder) {
    // Read before the change, since afterwards the old folder can no longer be asked for.
    const std::string current = platform::currentDirectory();
    if (!platform::changeDirectory(folder)) return false;
    // Only the first start is kept: going from A to B and then to C still ends back in A.
    if (previous_.empty()) previous_ = current;
    return true;
}

// The reader was registered by the module, so a pointer from device() must not be used once this
// has run.
PluginModule::~PluginModule() {
    if (handle_ != nullptr) platform::releaseLibrary(handle_);
}

std::string PluginModule::load(const std::string& path) {
    const auto& devices = CHardwareMgr::Instance()->hardwares();
    // The count before loading tells a new reader from those already there: 0 before and 1 after
    // makes the last one ours. If none was added, device_ stays null and the load still counts as
    // a success; bringUpReader reports that case.
    const std::size_t before = devices.size();
    platform::LibraryProbe probe = platform::probeLibrary(path);
    handle_ = probe.handle;
    if (handle_ == nullptr) {
        return "cannot load " + platform::systemToUtf8(path) + ": " +
               platform::systemToUtf8(probe.reason);
    }
    // The registrar adds its reader while the module loads.
    if (devices.size() > before) device_ = devices.back();
    return {};
}

// The name goes into the text unconverted, so it must be UTF-8 already.
std::string outsideCodePageProblem(const std::string& what, const std::string& nameUtf8) {
    const std::string codePage = std::to_string(platform::systemCodePage());
    return what + " " + nameUtf8 + " has characters that this system's code page (" + codePage +
           ") lacks: a host there needs a system code page that holds them (936 for Chinese "
           "names), or a folder name in code page " +
           codePage;
}

PluginSearch findPlugin() {
    // The address of a function in this module is enough for the platform to tell which file the
    // module came from.
    const void* self = reinterpret_cast<const void*>(&findPlugin);
    const std::string name = platform::sharedLibraryFileName(kPluginName);
    const std::string folder = platform::parentFolder(platform::modulePathOf(self));
    PluginSearch search{platform::joinPath(folder, name), {}};
    // Comes before the file tests, so a folder name the code page lacks is given as the reason,
    // not a missing plug-in.
    if (const std::string lacking = platform::modulePathOutsideCodePage(self); !lacking.empty()) {
        // UTF-8 holds no separator byte inside a character.
        search.problem = outsideCodePageProblem("this program's folder",
                                                lacking.substr(0, lacking.find_last_of("/\\")));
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
    // search.path still names the place beside the program, so a caller can say where the plug-in
    // was expected.
    search.problem = "the plug-in " + name + " is neither beside this program (in " +
                     platform::systemToUtf8(folder) + ") nor one folder up";
    return search;
}

}  // namespace vorn_host

namespace vorn_host {

void ensurePhotoFolder() {
    std::error_code ignored;
    // An existing folder is no error, and a real failure is ignored and does not throw. The name
    // is relative, so call this once the root folder has been entered.
    std::filesystem::create_directory(kPhotoFolder, ignored);
}

// The answer depends on the current folder at the time of the call, so it too belongs after
// setUpHost.
std::string absoluteHostPath(const std::string& relative) {
    return platform::joinPath(platform::currentDirectory(), relative);
}

std::string deviceFolderPath(const std::string& folder) { return "hardware\\" + folder; }

// The caller owns the FolderChange, so the root folder stays current until the caller's scope
// ends, not just until this returns.
std::string setUpHost(const Options& options, FolderChange& folder) {
    g_systemLanguageCode = options.language;
    g_enableTranslate = options.translate ? 1 : 0;
    // Checked before the root folder is entered, so a relative table path counts from the folder
    // the program was started in.
    if (!options.translations.empty()) {
        if (std::string problem = translationTableProblem(options.translations); !problem.empty()) {
            return "cannot read translation table: " + problem;
        }
    }
    if (!options.root.empty() && !folder.enter(options.root)) {
        const std::string lacking = platform::argumentOutsideCodePage();
        return "cannot enter root folder " + platform::systemToUtf8(options.root) +
               (lacking.empty() ? "" : ": " + outsideCodePageProblem("the name", lacking));
    }
    // Asked for the folder now current, so it also covers a run without a root option.
    if (const std::string lacking = platform::currentDirectoryOutsideCodePage(); !lacking.empty()) {
        return outsideCodePageProblem("the root folder", lacking);
    }
    return {};
}

std::string bringUpReader(const Options& options, PluginModule& plugin) {
    const PluginSearch search = findPlugin();
    if (!search.problem.empty()) return search.problem;
    if (std::string reason = plugin.load(search.path); !reason.empty()) return reason;
    IHardware* device = plugin.device();
    if (device == nullptr) return "the plug-in registered no reader";
    // Set before initialize, which has to know the folder of the device it brings up.
    device->deviceFolder = options.folder;
    if (!device->initialize()) {
        return "initialisation failed (" +
               platform::systemToUtf8(absoluteHostPath(deviceFolderPath(options.folder))) + ")";
    }
    return {};
}

}  // namespace vorn_host

#include "tools/vorn_host/host/site.h"

#include <cstring>
#include <filesystem>

#include "host/hardware.h"
#include "host/services.h"
#include "host/translation.h"
#include "platform/platform.h"
#include "platform/tooling.h"

namespace vorn_host {

namespace {

constexpr const char* kCurrentFolder = ".\\";

// Empty when the file can be read as a translation table, else why not.
std::string translationTableProblem(const std::string& path) {
    const std::string shown = platform::systemToUtf8(path);
    if (platform::directoryExists(path)) return shown + " is a folder, not a file";
    // Opened without waiting: a FIFO in the table's place must not hang.
    if (!platform::regularFilePrefix(path, 0)) return shown + " cannot be opened";
    if (!loadTranslationTable(path)) return shown + " cannot be read";
    return {};
}

}  // namespace

FolderChange::~FolderChange() {
    if (!previous_.empty()) platform::changeDirectory(previous_);
}

bool FolderChange::enter(const std::string& folder) {
    const std::string current = platform::currentDirectory();
    if (!platform::changeDirectory(folder)) return false;
    if (previous_.empty()) previous_ = current;
    return true;
}

std::string outsideCodePageProblem(const std::string& what, const std::string& nameUtf8) {
    const std::string codePage = std::to_string(platform::systemCodePage());
    return what + " " + nameUtf8 + " has characters that this system's code page (" + codePage +
           ") lacks: a host there needs a system code page that holds them (936 for Chinese "
           "names), or a folder name in code page " +
           codePage;
}

void ensurePhotoFolder() {
    std::error_code ignored;
    std::filesystem::create_directory(kPhotoFolder, ignored);
}

std::string absoluteHostPath(const std::string& relative) {
    // ".\" is the current folder itself.
    const bool inCurrent = relative.rfind(kCurrentFolder, 0) == 0;
    return platform::joinPath(platform::currentDirectory(),
                              inCurrent ? relative.substr(std::strlen(kCurrentFolder)) : relative);
}

std::string deviceFolderPath(const std::string& folder) { return vorn::deviceFolderPath(folder); }

std::string configFilePath(const std::string& folder) { return deviceConfigFilePath(folder); }

std::string vendorLibraryPath(const std::string& folder) { return vorn::vendorLibraryPath(folder); }

const std::string& configFileName() {
    static const std::string name = [] {
        const std::string path = deviceConfigFilePath("");
        return path.substr(path.find_last_of('\\') + 1);
    }();
    return name;
}

std::string setUpHost(const HostOptions& options, FolderChange& folder) {
    g_systemLanguageCode = options.language;
    g_enableTranslate = options.translate ? 1 : 0;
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
    if (const std::string lacking = platform::currentDirectoryOutsideCodePage(); !lacking.empty()) {
        return outsideCodePageProblem("the root folder", lacking);
    }
    return {};
}

}  // namespace vorn_host

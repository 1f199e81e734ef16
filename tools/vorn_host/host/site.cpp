#include "tools/vorn_host/host/site.h"

#include <cstring>
#include <filesystem>

#include "host/hardware.h"
#include "host/services.h"
#include "host/translation.h"
#include "platform/platform.h"
#include "platform/tooling.h"
#include "tools/vorn_host/translations/translation.h"

namespace vorn_host {

namespace {

constexpr const char* kCurrentFolder = ".\\";

// Empty when the file can be read as a translation table, else why not.
std::string translationTableProblem(const std::string& path) {
    // The checks run from the plainest cause to the least specific, so the first that fails gives
    // the most exact reason.
    const std::string shown = platform::systemToUtf8(path);
    if (platform::directoryExists(path)) return tr("{1} is a folder, not a file", {shown});
    // Opened without waiting: a FIFO in the table's place must not hang.
    if (!platform::regularFilePrefix(path, 0)) return tr("{1} cannot be opened", {shown});
    if (!loadTranslationTable(path)) return tr("{1} cannot be read", {shown});
    return {};
}

// The folder's full path in UTF-8, and whether it is longer than the
// system lets a program enter.
std::string fullPath(const std::string& folder) {
    const bool absolute = !folder.empty() && (folder[0] == '/' || folder[0] == '\\' ||
                                              (folder.size() > 1 && folder[1] == ':'));
    return platform::systemToUtf8(
        absolute ? folder : platform::joinPath(platform::currentDirectory(), folder));
}

}  // namespace

FolderChange::~FolderChange() {
    // Empty when no enter() succeeded, and then there is nothing to go back to.
    if (!previous_.empty()) platform::changeDirectory(previous_);
}

bool FolderChange::enter(const std::string& folder) {
    // Read before the change, since afterwards it would name the new folder.
    const std::string current = platform::currentDirectory();
    if (!platform::changeDirectory(folder)) return false;
    // Only the first folder is kept, so after several calls the destructor still returns to where
    // the object started.
    if (previous_.empty()) previous_ = current;
    return true;
}

std::size_t characterCount(const std::string& utf8) {
    std::size_t count = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped: "é" is C3 A9, where C3
    // counts and A9 does not, giving 1.
    for (char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

void ensurePhotoFolder() {
    // The error_code overload does not throw, and a folder that already exists is no error.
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
        // Without a backslash, npos + 1 wraps to 0 and the whole path is the name.
        return path.substr(path.find_last_of('\\') + 1);
    }();
    return name;
}

HostSetUp setUpHostFolder(const HostOptions& options, FolderChange& folder) {
    g_systemLanguageCode = options.language;
    g_enableTranslate = options.translate ? 1 : 0;
    if (!options.translations.empty()) {
        if (std::string problem = translationTableProblem(options.translations); !problem.empty()) {
            return {HostProblem::TranslationTable,
                    tr("cannot read translation table: {1}", {problem})};
        }
    }
    if (!options.root.empty() && !folder.enter(options.root)) {
        const std::string shownRoot = platform::systemToUtf8(options.root);
        const std::string codePage = std::to_string(platform::systemCodePage());
        if (const std::string lacking = platform::argumentOutsideCodePage(); !lacking.empty()) {
            return {HostProblem::OutsideCodePage,
                    tr("cannot enter root folder {1}: its name {2} has characters that this "
                       "system's code page ({3}) lacks: a host there needs a system code page "
                       "that holds them (936 for Chinese names), or a folder name in code page {3}",
                       {shownRoot, lacking, codePage})};
        }
        const std::size_t length = characterCount(fullPath(options.root));
        if (length > platform::longestFolderPath()) {
            return {HostProblem::RootTooLong,
                    tr("cannot enter root folder {1}: its full path is {2} characters long, and "
                       "this system's programs enter folders of at most {3}",
                       {shownRoot, std::to_string(length),
                        std::to_string(platform::longestFolderPath())})};
        }
        return {HostProblem::RootMissing, tr("cannot enter root folder {1}", {shownRoot})};
    }
    if (const std::string lacking = platform::currentDirectoryOutsideCodePage(); !lacking.empty()) {
        return {HostProblem::OutsideCodePage,
                tr("the root folder {1} has characters that this system's code page ({2}) "
                   "lacks: a host there needs a system code page that holds them (936 for "
                   "Chinese names), or a folder name in code page {2}",
                   {lacking, std::to_string(platform::systemCodePage())})};
    }
    return {};
}

std::string setUpHost(const HostOptions& options, FolderChange& folder) {
    return setUpHostFolder(options, folder).reason;
}

}  // namespace vorn_host

// The host's side of a site: its language and translation table, its root
// folder, and the paths of the device's files under it.
#pragma once

#include <cstddef>
#include <string>

#include "hardware_vorn/connection/vendor_api.h"

namespace vorn_host {

// The global options that set up the host (--root, --folder, --language,
// --translate, --translations).
struct HostOptions {
    std::string root;  // empty: the current folder
    std::string folder = "VORN";
    int language = 936;
    bool translate = false;
    std::string translations;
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

// The characters of a UTF-8 text, as the system counts a path's length.
std::size_t characterCount(const std::string& utf8);

// Where the reader puts identity photos, relative to the root folder.
constexpr const char* kPhotoFolder = "img";
// A host installation has img\ beside hardware\; a bare device folder gets
// one so the photo can be handed over.
void ensurePhotoFolder();

// A relative path of the plug-in ("\" separators, code page 936) under the
// current folder, in the system's form.
std::string absoluteHostPath(const std::string& relative);
// The device folder, hardware\<folder>, and its files, relative to the root
// folder: named by the plug-in's own rule (the folder, the maker's library)
// and the host's (the configuration file), so the tool looks where they do.
std::string deviceFolderPath(const std::string& folder);
std::string configFilePath(const std::string& folder);
std::string vendorLibraryPath(const std::string& folder);
// The files' names, for the lines that name them.
const std::string& configFileName();
constexpr const char* kVendorLibrary = vorn::kVendorLibraryName;

// What kept the host from its folder, so that advice can name what to do.
enum class HostProblem { None, TranslationTable, RootMissing, RootTooLong, OutsideCodePage };

struct HostSetUp {
    HostProblem problem = HostProblem::None;
    std::string reason;  // UTF-8; empty when the host is set up
};

// Language, translation table and root folder, and what failed.
HostSetUp setUpHostFolder(const HostOptions& options, FolderChange& folder);
// The same; the reason when one fails (UTF-8).
std::string setUpHost(const HostOptions& options, FolderChange& folder);

}  // namespace vorn_host

// The search of ld.so for the libraries a shared library needs, kept simple:
// the library's DT_RPATH (when it has no DT_RUNPATH), LD_LIBRARY_PATH, its
// DT_RUNPATH, the folders of /etc/ld.so.conf (what the ld.so cache is made
// from), then the default folders. $ORIGIN is the library's own folder.
#include <dlfcn.h>
#include <glob.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "platform/library_search.h"

namespace platform {

namespace {

// Builds the ordered list of folders where the loader would look for a library's imports, and
// tells whether a name is loaded already. importSearch appends each source in turn to one
// ImportSearch, so the order of its calls is the search order. Run paths and LD_LIBRARY_PATH are
// split and have $ORIGIN replaced on the way in; configuration lines skip that step. Folders are
// not checked for existence, and duplicates stay.
constexpr const char* kLoaderConfig = "/etc/ld.so.conf";
constexpr const char* kIncludeWord = "include";
constexpr const char* kOrigin = "$ORIGIN";
constexpr const char* kOriginBraced = "${ORIGIN}";
constexpr int kMostConfigFiles = 64;  // an include that includes itself ends here
#if defined(__LP64__)
constexpr const char* kDefaultFolders[] = {"/lib64", "/usr/lib64", "/lib", "/usr/lib"};
#else
constexpr const char* kDefaultFolders[] = {"/lib", "/usr/lib"};
#endif

std::string withOrigin(std::string folder, const std::string& origin) {
    for (const char* word : {kOriginBraced, kOrigin}) {
        const std::string name = word;
        // The search goes on behind the text just put in, so an origin that itself holds the word
        // cannot keep the loop running. With origin /opt/app, $ORIGIN/../lib becomes
        // /opt/app/../lib.
        for (std::size_t at = folder.find(name); at != std::string::npos;
             at = folder.find(name, at + origin.size())) {
            folder.replace(at, name.size(), origin);
        }
    }
    return folder;
}

// The folders of a list such as LD_LIBRARY_PATH; empty entries dropped.
std::vector<std::string> folderList(const std::string& list) {
    std::vector<std::string> folders;
    std::size_t start = 0;
    while (start <= list.size()) {
        // With no separator left, the end is the list's size: the last entry is still taken, and
        // the next start, size + 1, ends the loop. "/a::/b" gives /a from 0 to 2, nothing at 3,
        // and /b from 4 to 6.
        const std::size_t end = std::min(list.find_first_of(":;", start), list.size());
        if (end > start) folders.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return folders;
}

void addFolders(ImportSearch& search, const std::vector<std::string>& folders,
                const std::string& origin, const char* place) {
    for (const std::string& folder : folders)
        search.folders.push_back({withOrigin(folder, origin), place});
}

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The folders a loader configuration file lists, with its includes.
void readLoaderConfig(const std::string& path, ImportSearch& search, int& filesRead) {
    // The count is shared by the whole recursion, so it limits the files in total, not the depth:
    // the 65th call returns without reading.
    if (++filesRead > kMostConfigFiles) return;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        line = trimmed(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        if (line.compare(0, std::char_traits<char>::length(kIncludeWord), kIncludeWord) == 0) {
            std::string pattern =
                trimmed(line.substr(std::char_traits<char>::length(kIncludeWord)));
            if (!pattern.empty() && pattern[0] != '/') {
                pattern = path.substr(0, path.find_last_of('/') + 1) + pattern;
            }
            glob_t found{};
            if (::glob(pattern.c_str(), 0, nullptr, &found) == 0) {
                for (std::size_t i = 0; i < found.gl_pathc; ++i) {
                    readLoaderConfig(found.gl_pathv[i], search, filesRead);
                }
            }
            ::globfree(&found);
            continue;
        }
        search.folders.push_back({line, "ld.so.conf"});
    }
}

}  // namespace

ImportSearch importSearch(const ImportingLibrary& library) {
    ImportSearch search;
    const char* environment = std::getenv("LD_LIBRARY_PATH");
    if (library.runpath.empty()) {
        addFolders(search, folderList(library.rpath), library.folder, N_("its RPATH"));
    }
    addFolders(search, folderList(environment != nullptr ? environment : ""), library.folder,
               "LD_LIBRARY_PATH");
    addFolders(search, folderList(library.runpath), library.folder, N_("its RUNPATH"));
    int filesRead = 0;
    readLoaderConfig(kLoaderConfig, search, filesRead);
    for (const char* folder : kDefaultFolders)
        search.folders.push_back({folder, N_("a default folder")});
    search.advice =
        N_("put {1} in a folder of the system's library path (e.g. /usr/local/lib, then run "
           "ldconfig), or in a folder named by LD_LIBRARY_PATH in the host's environment");
    return search;
}

bool providedBySystem(const std::string&) { return false; }

bool loaderHasAlready(const std::string& name) {
    // RTLD_NOLOAD gives a handle only for a library already in the process; that handle counts as
    // a reference, so dlclose has to give it back.
    void* handle = ::dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle == nullptr) return false;
    ::dlclose(handle);
    return true;
}

}  // namespace platform

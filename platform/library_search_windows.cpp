// The search of LoadLibraryA for the imports of a DLL loaded by path, in
// safe DLL search mode: the program's folder, the system folder, the
// Windows folder, the current folder, then PATH. The folder of the DLL
// itself is not searched.
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/library_search.h"
#include "platform/tooling.h"

namespace platform {

namespace {

// Lists the folders LoadLibraryA would search for a DLL's imports, and recognises names that need
// no search. importSearch appends the folders in search order and keeps the program's folder for
// the advice as well. loaderHasAlready asks providedBySystem first and then the modules of this
// process.
constexpr const char* kApiSetPrefixes[] = {"api-ms-", "ext-ms-"};

std::string programPath() {
    char path[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    return std::string(path, length);
}

template <typename Query>
std::string systemFolder(Query query) {
    char path[MAX_PATH] = {};
    const UINT length = query(path, MAX_PATH);
    // The query returns 0 on failure and, when the buffer is too small, the size it needs, so only
    // a length in between describes a filled buffer.
    return length > 0 && length < MAX_PATH ? std::string(path, length) : std::string();
}

// Only text is lowered, so prefix must be given in lower case: "API-MS-Win" matches "api-ms-",
// while "api" runs out at index 3 and does not.
bool startsWithIgnoringCase(const std::string& text, const char* prefix) {
    for (std::size_t i = 0; prefix[i] != '\0'; ++i) {
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) !=
                                    static_cast<unsigned char>(prefix[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

ImportSearch importSearch(const ImportingLibrary& library) {
    ImportSearch search;
    const std::string program =
        library.programFolder.empty() ? parentFolder(programPath()) : library.programFolder;
    search.folders.push_back({program, N_("the host program's folder")});
    search.folders.push_back({systemFolder(::GetSystemDirectoryA), N_("the system folder")});
    search.folders.push_back({systemFolder(::GetWindowsDirectoryA), N_("the Windows folder")});
    search.folders.push_back({currentDirectory(), N_("the current folder")});
    if (const char* path = std::getenv("PATH")) {
        std::string list = path;
        std::size_t start = 0;
        while (start <= list.size()) {
            const std::size_t end = std::min(list.find(';', start), list.size());
            if (end > start) search.folders.push_back({list.substr(start, end - start), "PATH"});
            start = end + 1;
        }
    }
    search.advice =
        N_("put {1} beside the host program, in {2} (for a host of your own: beside its .exe), or "
           "in a folder on PATH");
    search.adviceFolder = program;
    return search;
}

bool providedBySystem(const std::string& name) {
    for (const char* prefix : kApiSetPrefixes) {
        if (startsWithIgnoringCase(name, prefix)) return true;
    }
    return false;
}

bool loaderHasAlready(const std::string& name) {
    // GetModuleHandleA adds no reference to the module, so there is nothing to release here.
    return providedBySystem(name) || ::GetModuleHandleA(name.c_str()) != nullptr;
}

}  // namespace platform

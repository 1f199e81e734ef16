// Where the system loader looks for the libraries that a library, loaded by
// its path, imports; in the loader's order. For the host program's doctor,
// which names each import the loader will not find. One implementation file
// per platform.
#pragma once

#include <string>
#include <vector>

// The places and the advice below are marked texts.
#include "platform/marked_text.h"

namespace platform {

// What the importing library says about its own search (ELF run paths;
// unused on Windows).
struct ImportingLibrary {
    std::string folder;   // holds the library, in this platform's form
    std::string rpath;    // DT_RPATH as written: folders separated by ':', $ORIGIN kept
    std::string runpath;  // DT_RUNPATH, likewise
    // The folder of the program that loads it (Windows); empty: this one's.
    std::string programFolder = {};
};

struct SearchFolder {
    std::string folder;  // in this platform's form
    std::string place;   // what it is, e.g. "the program's folder", "PATH"
};

struct ImportSearch {
    std::vector<SearchFolder> folders;
    // Where a missing import belongs, as a whole sentence: "put {1} beside
    // the host program, in {2} ..." or "put {1} in a folder of the system's
    // library path ...", where {1} stands for the library, {2} for
    // adviceFolder.
    const char* advice = "";
    std::string adviceFolder;  // in this platform's form
};

ImportSearch importSearch(const ImportingLibrary& library);

// The loader takes that name without looking in a folder: a library already
// loaded in this process under that name, or a name the system itself
// provides (Windows' API sets, api-ms-win-...).
bool loaderHasAlready(const std::string& name);
// A name the system itself provides, in any process (Windows' API sets).
bool providedBySystem(const std::string& name);

}  // namespace platform

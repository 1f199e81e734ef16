// The doctor's check of what a library imports: each library it needs that
// the system loader will not find where it looks.
#include "tools/vorn_host/doctor/imports.h"

#include <algorithm>

#include "platform/library_search.h"
#include "platform/platform.h"
#include "tools/vorn_host/doctor/site_files.h"
#include "tools/vorn_host/module_file/module_imports.h"
#include "tools/vorn_host/translations/translation.h"

namespace vorn_host {

namespace {

using module_file::ModuleImports;
using module_file::moduleImports;

// Asks the system first and the folders after. With loadedCounts a library that this process
// already holds is enough; without it, only what the system itself provides counts, since another
// program will do the loading.
bool foundIn(const std::vector<platform::SearchFolder>& folders, const std::string& name,
             bool loadedCounts) {
    if (loadedCounts ? platform::loaderHasAlready(name) : platform::providedBySystem(name)) {
        return true;
    }
    // An ELF name with a slash is a path of its own.
    if (name.find('/') != std::string::npos) return isRegularFile(name);
    for (const platform::SearchFolder& f : folders) {
        if (isRegularFile(inFolder(f.folder, name))) return true;
    }
    return false;
}

// "the host program's folder (C:\host), the system folder (...), PATH (9 folders)"
std::string placesSearched(const std::vector<platform::SearchFolder>& folders) {
    std::string text;
    // Neighbouring folders of the same place become one item, and i jumps past the whole group. A
    // host folder, a system folder and three PATH folders give three items, the last with "3
    // folders" instead of a path. Equal places that are not neighbours would be named twice.
    for (std::size_t i = 0; i < folders.size();) {
        std::size_t same = i;
        while (same < folders.size() && folders[same].place == folders[i].place) ++same;
        const std::size_t count = same - i;
        // The platform's names of the places, translated here.
        text += (text.empty() ? "" : tr(", ")) +
                tr("{1} ({2})", {tr(folders[i].place.c_str()),
                                 count == 1 ? shown(folders[i].folder)
                                            : tr("{1} folders", {std::to_string(count)})});
        i = same;
    }
    return text;
}

// Changes only the letters A to Z, whatever the locale; other bytes stay as they are.
std::string lowerCase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// The Visual C++ runtime families, by the start of the DLL's name; a debug
// build's DLL ends in "d" after the version.
struct RuntimeFamily {
    const char* prefix;
    const char* what;  // Microsoft's name for the part, the same in every language
};

constexpr RuntimeFamily kRuntimeFamilies[] = {
    {"msvcp", "C++ Standard Library"},
    {"vcruntime", "VC Runtime"},
    {"msvcr", "C Runtime"},
    {"mfc", "MFC"},
    {"vcomp", "OpenMP"},
    {"concrt", "Concurrency Runtime"},
};

// Visual Studio's name for a runtime version: 140 is 2015 to 2022.
std::string visualStudioOf(const std::string& version) {
    // The whole number must match: "14" or "71" finds nothing, and the caller then gives advice
    // that names no Visual Studio release.
    static const std::pair<const char*, const char*> kVersions[] = {
        {"140", "2015-2022"}, {"120", "2013"}, {"110", "2012"},
        {"100", "2010"},      {"90", "2008"},  {"80", "2005"}};
    for (const auto& [number, release] : kVersions) {
        if (version == number) return release;
    }
    return {};
}

}  // namespace

std::string runtimeAdvice(const std::string& dllName, const std::string& library) {
    const std::string name = lowerCase(dllName.substr(0, dllName.find('.')));
    if (name.rfind("api-ms-win-crt-", 0) == 0 || name == "ucrtbase") {
        return tr(
            "it is part of the Universal C Runtime, which Windows 10 and later have: on Windows 7 "
            "or 8.1 install Windows Update KB2999226, or the Visual C++ Redistributable for Visual "
            "Studio 2015-2022 (x86), which brings it");
    }
    if (name == "ucrtbased") {
        return tr(
            "it is the debug build of the Universal C Runtime, which may not be given to "
            "sites: ask the reader maker for a release build of {1}",
            {library});
    }
    for (const RuntimeFamily& family : kRuntimeFamilies) {
        const std::string prefix = family.prefix;
        if (name.rfind(prefix, 0) != 0) continue;
        std::size_t end = prefix.size();
        while (end < name.size() && name[end] >= '0' && name[end] <= '9') ++end;
        const std::string version = name.substr(prefix.size(), end - prefix.size());
        if (version.empty()) continue;
        std::string rest = name.substr(end);
        if (family.prefix == std::string("mfc") && !rest.empty() && rest[0] == 'u') {
            rest.erase(0, 1);  // the Unicode build
        }
        if (rest == "d") {
            return tr(
                "it is the debug build of a part of Visual C++ ({1}), which Microsoft does not let "
                "anyone give to sites: ask the reader maker for a release build of {2}",
                {family.what, library});
        }
        if (!rest.empty() && rest[0] != '_') continue;
        const std::string release = visualStudioOf(version);
        return tr(release.empty()
                      ? N_("it is part of Visual C++ ({1}): install the Microsoft Visual C++ "
                           "Redistributable (x86, also on 64-bit Windows, since the host is "
                           "32-bit); do not copy the DLL alone")
                      : N_("it is part of Visual C++ ({1}): install the Microsoft Visual C++ "
                           "Redistributable for Visual Studio {2} (x86, also on 64-bit Windows, "
                           "since the host is 32-bit); do not copy the DLL alone"),
                  {family.what, release});
    }
    return {};
}

// The empty program folder stands for this process as the loader, so libraries it has already
// loaded count as found.
std::vector<DoctorLine> importLines(const std::string& check, const std::string& path) {
    return importLinesFor(check, path, {}, {});
}

std::vector<DoctorLine> importLinesFor(const std::string& check, const std::string& path,
                                       const std::string& programFolder,
                                       const std::vector<std::string>& provided) {
    const std::optional<ModuleImports> imports = moduleImports(readWholeFile(path).value_or(""));
    if (!imports) {
        return {{check, Verdict::Warn, tr("its import table cannot be read"),
                 tr("copy it again from the maker's package")}};
    }
    const std::string folder = folderOfPath(path);
    const platform::ImportSearch search =
        platform::importSearch({folder, imports->rpath, imports->runpath, programFolder});
    std::vector<DoctorLine> lines;
    for (const std::string& name : imports->libraries) {
        if (foundIn(search.folders, name, programFolder.empty())) continue;
        if (std::find_if(provided.begin(), provided.end(), [&](const std::string& p) {
                return lowerCase(p) == lowerCase(name);
            }) != provided.end()) {
            continue;
        }
        const bool beside = isRegularFile(inFolder(folder, name));
        const std::string runtime = runtimeAdvice(name, fileNameOf(path));
        lines.push_back(
            {check, Verdict::Fail,
             beside ? tr("needs {1}, which the system loader does not find; it looks in {2}. The "
                         "copy beside {3} does not count: the loader does not look there",
                         {name, placesSearched(search.folders), fileNameOf(path)})
                    : tr("needs {1}, which the system loader does not find; it looks in {2}",
                         {name, placesSearched(search.folders)}),
             runtime.empty() ? tr(search.advice, {name, shown(search.adviceFolder)}) : runtime});
    }
    if (lines.empty()) {
        // [none, one, all][as this program, as another program beside it]:
        // whole sentences.
        static const char* const kFound[3][2] = {
            {N_("imports no library"), N_("imports no library")},
            {N_("the system loader finds the one library it imports"),
             N_("the system loader finds the one library it imports, as a host beside it loads "
                "it")},
            {N_("the system loader finds all {1} libraries it imports"),
             N_("the system loader finds all {1} libraries it imports, as a host beside it "
                "loads it")}};
        const std::size_t n = imports->libraries.size();
        lines.push_back({check, Verdict::Ok,
                         tr(kFound[std::min<std::size_t>(n, 2)][programFolder.empty() ? 0 : 1],
                            {std::to_string(n)}),
                         ""});
    }
    return lines;
}

}  // namespace vorn_host

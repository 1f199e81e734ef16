// The doctor's check of what a library imports: each library it needs that
// the system loader will not find where it looks.
#include "tools/vorn_host/doctor/imports.h"

#include "platform/library_search.h"
#include "platform/platform.h"
#include "tools/vorn_host/doctor/site_files.h"
#include "tools/vorn_host/module_file/module_imports.h"

namespace vorn_host {

namespace {

using module_file::ModuleImports;
using module_file::moduleImports;

bool foundIn(const std::vector<platform::SearchFolder>& folders, const std::string& name) {
    if (platform::loaderHasAlready(name)) return true;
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
    for (std::size_t i = 0; i < folders.size();) {
        std::size_t same = i;
        while (same < folders.size() && folders[same].place == folders[i].place) ++same;
        const std::size_t count = same - i;
        text += (text.empty() ? "" : ", ") + folders[i].place + " (" +
                (count == 1 ? shown(folders[i].folder) : std::to_string(count) + " folders") + ")";
        i = same;
    }
    return text;
}

}  // namespace

std::vector<DoctorLine> importLines(const std::string& check, const std::string& path) {
    const std::optional<ModuleImports> imports = moduleImports(readWholeFile(path).value_or(""));
    if (!imports) {
        return {{check, Verdict::Warn, "its import table cannot be read",
                 "copy it again from the maker's package"}};
    }
    const std::string folder = folderOfPath(path);
    const platform::ImportSearch search =
        platform::importSearch({folder, imports->rpath, imports->runpath});
    std::vector<DoctorLine> lines;
    for (const std::string& name : imports->libraries) {
        if (foundIn(search.folders, name)) continue;
        const bool beside = isRegularFile(inFolder(folder, name));
        lines.push_back({check, Verdict::Fail,
                         "needs " + name + ", which the system loader does not find; it looks in " +
                             placesSearched(search.folders) +
                             (beside ? ". The copy beside " + fileNameOf(path) +
                                           " does not count: the loader does not look there"
                                     : ""),
                         "put " + name + " " + shown(search.advice)});
    }
    if (lines.empty()) {
        const std::size_t n = imports->libraries.size();
        lines.push_back({check, Verdict::Ok,
                         n == 0 ? "imports no library"
                                : "the system loader finds " +
                                      (n == 1 ? std::string("the one library")
                                              : "all " + std::to_string(n) + " libraries") +
                                      " it imports",
                         ""});
    }
    return lines;
}

}  // namespace vorn_host

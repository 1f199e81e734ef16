// The checks of the vendor library as the plug-in loads it: the file, its
// kind, its imports, its entries; behind the tracing library, the real one
// that it forwards to.
#include <algorithm>
#include <optional>

#include "platform/library_probe.h"
#include "platform/platform.h"
#include "platform/tooling.h"
#include "readers/tracing/mark.h"
#include "readers/tracing/settings.h"
#include "tools/vorn_host/doctor/check.h"
#include "tools/vorn_host/doctor/entry_names.h"
#include "tools/vorn_host/doctor/imports.h"
#include "tools/vorn_host/doctor/site_files.h"
#include "tools/vorn_host/module_file/module_kind.h"
#include "tools/vorn_host/output/module_description.h"
#include "tools/vorn_host/translations/translation.h"
#include "vendor/vrn_api.h"

namespace vorn_host {

namespace {

using module_file::declaredFileSize;
using module_file::loadableBeside;
using module_file::ModuleKind;
using module_file::moduleKindOf;

// Kept untranslated; N_ only marks it, and each use passes it through tr.
constexpr const char* kRealLibraryCheck = N_("real library");

// What a library is to the site, for the lines about it; translated when
// shown.
// Whole sentences for each role: a role's name is never a value in one.
struct LibraryRole {
    const char* check;
    const char* missingAdvice;
    const char* cutShort;  // why no initialisation is tried
    const char* mend;      // what to do instead
};

const LibraryRole kMakersLibrary = {
    kVendorLibrary, N_("copy the reader maker's {1} into the device folder"),
    N_("loading a cut-short {1} may crash the host"), N_("mend what the {1} lines say")};
const LibraryRole kRealLibrary = {
    kRealLibraryCheck,
    N_("put the maker's {1} there, or name where it is in tracing.ini ([trace] library=...)"),
    N_("loading a cut-short real library may crash the host"),
    N_("mend what the real library lines say")};

// The kind of module this program is: what its loader takes.
ModuleKind runningKind() {
    // The address of this very function finds the module that contains it, and that module's
    // header is read from disk. The result therefore follows the build, with no 32-bit or 64-bit
    // constant to keep in step.
    ModuleKind kind = moduleKindOf(
        fileHeader(platform::modulePathOf(reinterpret_cast<const void*>(&runningKind))));
    kind.library = true;  // described as the library it can load
    return kind;
}

// The checks of one library as the plug-in loads it; true when it loads
// with every entry. isTracing tells whether it carries the tracing mark.
// What the file at path is, as one whole sentence per kind: Chinese word
// order differs, so no sentence is built around a description.
std::string moduleSentence(const std::string& path, const ModuleKind& kind) {
    const std::string bits = std::to_string(kind.bits);
    const bool sized = kind.bits != 0;
    const std::string machine = machineShown(kind);
    switch (kind.format) {
        case module_file::ModuleFormat::Empty:
            return tr("{1} is an empty file (0 bytes)", {path});
        case module_file::ModuleFormat::Windows:
            if (kind.library) {
                return sized ? tr("{1} is a {2}-bit Windows DLL ({3})", {path, bits, machine})
                             : tr("{1} is a Windows DLL ({2})", {path, machine});
            }
            return sized ? tr("{1} is a {2}-bit Windows program ({3}), not a DLL",
                              {path, bits, machine})
                         : tr("{1} is a Windows program ({2}), not a DLL", {path, machine});
        case module_file::ModuleFormat::Elf:
            if (kind.library) {
                return sized ? tr("{1} is a {2}-bit ELF (Linux) shared library ({3})",
                                  {path, bits, machine})
                             : tr("{1} is an ELF (Linux) shared library ({2})", {path, machine});
            }
            return sized
                       ? tr("{1} is a {2}-bit ELF (Linux) program ({3}), not a library",
                            {path, bits, machine})
                       : tr("{1} is an ELF (Linux) program ({2}), not a library", {path, machine});
        case module_file::ModuleFormat::Other:
            break;
    }
    return tr("{1} is not a library: it is neither a Windows nor an ELF file", {path});
}

bool checkLibrary(DoctorContext& c, const LibraryRole& role, const std::string& path,
                  bool& isTracing) {
    const std::string check = tr(role.check);
    if (!isRegularFile(path)) {
        const std::string shape = shapeOf(path);
        c.add(check, Verdict::Fail,
              shape.empty() ? tr("{1} not found", {shown(path)})
                            : shapeSentence(path,
                                            {nullptr, N_("{1} is a folder, not a file"),
                                             N_("{1} is a FIFO (named pipe), not a file"),
                                             N_("{1} is a device or socket, not a file")},
                                            {}),
              tr(role.missingAdvice, {kVendorLibrary}));
        return false;
    }
    const std::string header = fileHeader(path);
    const ModuleKind kind = moduleKindOf(header);
    const ModuleKind running = runningKind();
    if (!loadableBeside(kind, running)) {
        // The detail says what the file is; the advice, what this host loads.
        c.add(check, Verdict::Fail, moduleSentence(shown(path), kind),
              tr("put the reader maker's {1} for this host there: {2}",
                 {kVendorLibrary, describeModule(running)}));
        return false;
    }
    const std::optional<std::uint64_t> size = fileSize(path);
    const std::optional<std::uint64_t> declared = declaredFileSize(header);
    if (size && declared && *size < *declared) {
        c.add(check, Verdict::Fail,
              tr("{1} is cut short: {2} bytes, its header needs {3}",
                 {shown(path), std::to_string(*size), std::to_string(*declared)}),
              tr("copy it again from the maker's package"));
        c.facts.notTried = tr(role.cutShort, {kVendorLibrary});
        c.facts.notTriedAdvice = tr(role.mend, {kVendorLibrary});
        return false;
    }
    c.add(check, Verdict::Ok, moduleSentence(shown(path), kind));
    const std::vector<DoctorLine> imports = importLines(check, path);
    c.add(imports);
    const bool importMissing = std::any_of(imports.begin(), imports.end(), [](const auto& line) {
        return line.verdict == Verdict::Fail;
    });
    const platform::LibraryProbe probe = platform::probeLibrary(path);
    if (probe.handle == nullptr) {
        c.add(check, Verdict::Fail, tr("the system loader refused it: {1}", {shown(probe.reason)}),
              importMissing ? tr("put what it needs where the loader looks (see above)")
                            : tr("the file is damaged, or a library that one of its imports needs "
                                 "is missing: copy it again from the maker's package"));
        return false;
    }
    std::string missing;
    std::string decorated;  // the missing entries found under their decorated names
    for (const char* name : vendor::kEntryNames) {
        if (platform::findEntry(probe.handle, name) != nullptr) continue;
        missing += (missing.empty() ? "" : ", ") + std::string(name);
        const std::string found = decoratedExport(name, [&](const std::string& candidate) {
            return platform::findEntry(probe.handle, candidate.c_str()) != nullptr;
        });
        if (!found.empty()) decorated += (decorated.empty() ? "" : ", ") + found;
    }
    const auto mark = reinterpret_cast<tracing::MarkEntry_t>(
        platform::findEntry(probe.handle, tracing::kMarkEntryName));
    const std::string tracingBuild = mark != nullptr ? mark() : "";
    platform::releaseLibrary(probe.handle);
    if (!decorated.empty()) {
        c.add(check, Verdict::Fail,
              tr("loads, and has the entries, but decorated: {1}, as a build without a .def file "
                 "names them; the plug-in looks up the plain names ({2})",
                 {decorated, missing}),
              tr("ask the reader maker for a build that exports the plain names, e.g. with a .def "
                 "file; the library is the right one otherwise"));
        return false;
    }
    if (!missing.empty()) {
        c.add(check, Verdict::Fail, tr("loads, but lacks {1}", {missing}),
              tr("this is not a {1} for this reader, or an old one: get the maker's current "
                 "library",
                 {kVendorLibrary}));
        return false;
    }
    isTracing = mark != nullptr;
    const std::string entries = std::to_string(vendor::kEntryCount);
    c.add(check, Verdict::Ok,
          isTracing ? tr("loads, all {1} entries found; it is the tracing library ({2}), which "
                         "forwards every call to the real library",
                         {entries, tracingBuild})
                    : tr("loads, all {1} entries found", {entries}));
    return true;
}

// The tracing library's own rule names the real library: tracing.ini beside
// it, or ThirdInOne.real.dll there.
void checkRealLibrary(DoctorContext& c, const std::string& tracingPath) {
    const std::string folder = folderOfPath(tracingPath);
    const std::string settingsPath = inFolder(folder, tracing::kSettingsFile);
    const std::optional<std::string> settings = readWholeFile(settingsPath);
    // Without tracing.ini the rule gets empty text and yields the default name, so the path
    // checked here is worked out by the same function that the tracing library's settings provide.
    const std::string path =
        platform::nativePath(tracing::realLibraryPath(folder, settings.value_or("")));
    c.add(tr(kRealLibraryCheck), Verdict::Ok,
          settings ? tr("{1}, as {2} names it", {shown(path), shown(settingsPath)})
                   : tr("{1}, the default (no {2})", {shown(path), tracing::kSettingsFile}));
    // Receives whether the library found is itself a tracing library.
    bool again = false;
    // Despite its name the fact covers every failure of checkLibrary, such as a wrong kind or a
    // lacking entry, and not only an absent file. checkInitialisation uses it to explain why no
    // port answered.
    c.facts.realMissing = !checkLibrary(c, kRealLibrary, path, again);
    // This library loads and has all entries, so checkLibrary passes it; only the mark gives it
    // away. Both facts are needed: the real library counts as missing, and the initialisation must
    // not be tried.
    if (!c.facts.realMissing && again) {
        c.add(tr(kRealLibraryCheck), Verdict::Fail,
              tr("{1} is the tracing library again", {shown(path)}),
              tr("put the maker's own {1} there", {kVendorLibrary}));
        c.facts.realMissing = true;
        c.facts.notTried = tr("the tracing library would forward every call to itself without end");
        c.facts.notTriedAdvice = tr("mend what the real library lines say");
    }
}

}  // namespace

void checkVendorLibrary(DoctorContext& c) {
    std::string path = absoluteHostPath(vendorLibraryPath(c.options.folder));
    // Counted in characters, not bytes: a folder name in Chinese takes more bytes than it has
    // characters.
    const std::size_t length = characterCount(shown(path));
    if (length > platform::longestFilePath()) {
        // The system's calls refuse the full path, but the plug-in opens
        // the library by its relative path, as it is checked here too.
        c.add(
            kVendorLibrary, Verdict::Warn,
            tr("its full path, {1}, is {2} characters long, and this system's programs open "
               "files of at most {3}: the plug-in, which opens it relative to the current "
               "folder, finds it, but other programs and dialogs may not",
               {shown(path), std::to_string(length), std::to_string(platform::longestFilePath())}),
            tr("move the host folder to a shorter path, e.g. D:\\host"));
        // The relative path is used from here on, also for finding tracing.ini and the real
        // library, so the current folder must stay the one it is relative to.
        path = platform::nativePath(vendorLibraryPath(c.options.folder));
    }
    bool isTracing = false;
    // The real library is looked at only behind a tracing library that passed every check itself.
    if (checkLibrary(c, kMakersLibrary, path, isTracing) && isTracing) checkRealLibrary(c, path);
}

}  // namespace vorn_host

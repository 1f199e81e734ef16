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
#include "tools/vorn_host/doctor/imports.h"
#include "tools/vorn_host/doctor/site_files.h"
#include "tools/vorn_host/module_file/module_kind.h"
#include "vendor/vrn_api.h"

namespace vorn_host {

namespace {

using module_file::declaredFileSize;
using module_file::describeModule;
using module_file::loadableBeside;
using module_file::ModuleKind;
using module_file::moduleKindOf;

constexpr const char* kRealLibraryCheck = "real library";

// What a library is to the site, for the lines about it.
struct LibraryRole {
    const char* check;
    std::string missingAdvice;
};

const LibraryRole kMakersLibrary = {kVendorLibrary, std::string("copy the reader maker's ") +
                                                        kVendorLibrary + " into the device folder"};
const LibraryRole kRealLibrary = {
    kRealLibraryCheck, std::string("put the maker's ") + kVendorLibrary +
                           " there, or name where it is in tracing.ini ([trace] library=...)"};

// The kind of module this program is: what its loader takes.
ModuleKind runningKind() {
    ModuleKind kind = moduleKindOf(
        fileHeader(platform::modulePathOf(reinterpret_cast<const void*>(&runningKind))));
    kind.library = true;  // described as the library it can load
    return kind;
}

// The checks of one library as the plug-in loads it; true when it loads
// with every entry. isTracing tells whether it carries the tracing mark.
bool checkLibrary(DoctorContext& c, const LibraryRole& role, const std::string& path,
                  bool& isTracing) {
    const std::string check = role.check;
    if (!isRegularFile(path)) {
        const std::string shape = shapeOf(path);
        c.add(check, Verdict::Fail,
              shown(path) + (shape.empty() ? " not found" : " is " + shape + ", not a file"),
              role.missingAdvice);
        return false;
    }
    const std::string header = fileHeader(path);
    const ModuleKind kind = moduleKindOf(header);
    const ModuleKind running = runningKind();
    if (!loadableBeside(kind, running)) {
        c.add(check, Verdict::Fail,
              shown(path) + " is " + describeModule(kind) + "; this host loads " +
                  describeModule(running),
              std::string("put the reader maker's ") + kVendorLibrary +
                  " for this host there: " + describeModule(running));
        return false;
    }
    const std::optional<std::uint64_t> size = fileSize(path);
    const std::optional<std::uint64_t> declared = declaredFileSize(header);
    if (size && declared && *size < *declared) {
        c.add(check, Verdict::Fail,
              shown(path) + " is cut short: " + std::to_string(*size) +
                  " bytes, its header needs " + std::to_string(*declared),
              "copy it again from the maker's package");
        c.facts.notTried = "loading a cut-short " + check + " may crash the host";
        c.facts.notTriedAdvice = "mend what the " + check + " lines say";
        return false;
    }
    c.add(check, Verdict::Ok, shown(path) + " is " + describeModule(kind));
    const std::vector<DoctorLine> imports = importLines(check, path);
    c.add(imports);
    const bool importMissing = std::any_of(imports.begin(), imports.end(), [](const auto& line) {
        return line.verdict == Verdict::Fail;
    });
    const platform::LibraryProbe probe = platform::probeLibrary(path);
    if (probe.handle == nullptr) {
        c.add(check, Verdict::Fail, "the system loader refused it: " + shown(probe.reason),
              importMissing ? "put what it needs where the loader looks (see above)"
                            : "the file is damaged, or a library that one of its imports needs is "
                              "missing: copy it again from the maker's package");
        return false;
    }
    std::string missing;
    for (const char* name : vendor::kEntryNames) {
        if (platform::findEntry(probe.handle, name) == nullptr) {
            missing += (missing.empty() ? "" : ", ") + std::string(name);
        }
    }
    const auto mark = reinterpret_cast<tracing::MarkEntry_t>(
        platform::findEntry(probe.handle, tracing::kMarkEntryName));
    const std::string tracingBuild = mark != nullptr ? mark() : "";
    platform::releaseLibrary(probe.handle);
    if (!missing.empty()) {
        c.add(check, Verdict::Fail, "loads, but lacks " + missing,
              std::string("this is not a ") + kVendorLibrary +
                  " for this reader, or an old one: get the maker's current library");
        return false;
    }
    isTracing = mark != nullptr;
    c.add(check, Verdict::Ok,
          "loads, all " + std::to_string(vendor::kEntryCount) + " entries found" +
              (isTracing ? "; it is the tracing library (" + tracingBuild +
                               "), which forwards every call to the real library"
                         : ""));
    return true;
}

// The tracing library's own rule names the real library: tracing.ini beside
// it, or ThirdInOne.real.dll there.
void checkRealLibrary(DoctorContext& c, const std::string& tracingPath) {
    const std::string folder = folderOfPath(tracingPath);
    const std::string settingsPath = inFolder(folder, tracing::kSettingsFile);
    const std::optional<std::string> settings = readWholeFile(settingsPath);
    const std::string path =
        platform::nativePath(tracing::realLibraryPath(folder, settings.value_or("")));
    c.add(kRealLibraryCheck, Verdict::Ok,
          shown(path) + (settings
                             ? ", as " + shown(settingsPath) + " names it"
                             : std::string(", the default (no ") + tracing::kSettingsFile + ")"));
    bool again = false;
    c.facts.realMissing = !checkLibrary(c, kRealLibrary, path, again);
    if (!c.facts.realMissing && again) {
        c.add(kRealLibraryCheck, Verdict::Fail, shown(path) + " is the tracing library again",
              std::string("put the maker's own ") + kVendorLibrary + " there");
        c.facts.realMissing = true;
        c.facts.notTried = "the tracing library would forward every call to itself without end";
        c.facts.notTriedAdvice = "mend what the real library lines say";
    }
}

}  // namespace

void checkVendorLibrary(DoctorContext& c) {
    const std::string path = absoluteHostPath(vendorLibraryPath(c.options.folder));
    bool isTracing = false;
    if (checkLibrary(c, kMakersLibrary, path, isTracing) && isTracing) checkRealLibrary(c, path);
}

}  // namespace vorn_host

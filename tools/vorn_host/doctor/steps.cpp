// The doctor's checks in the order a site is set up: the one place to add
// one (its unit, then its line here).
#include "tools/vorn_host/doctor/steps.h"

#include "platform/console.h"
#include "tools/vorn_host/doctor/check.h"

namespace vorn_host {

// Each in its own unit of this folder.
bool checkHost(DoctorContext& context, FolderChange& folder);  // site_folders.cpp
void checkDeviceFolder(DoctorContext& context);                // site_folders.cpp
void checkConfigFile(DoctorContext& context);                  // config_file.cpp
void checkPhotoFolder(DoctorContext& context);                 // site_folders.cpp
void checkSettings(DoctorContext& context);                    // settings.cpp
void checkLog(DoctorContext& context);                         // log.cpp
void checkPluginImports(DoctorContext& context);               // plugin_imports.cpp
void checkVendorLibrary(DoctorContext& context);               // library.cpp
void checkInitialisation(DoctorContext& context);              // initialisation.cpp

namespace {

constexpr Check kSteps[] = {
    checkDeviceFolder, checkConfigFile,    checkPhotoFolder,   checkSettings,
    checkLog,          checkPluginImports, checkVendorLibrary, checkInitialisation,
};

}  // namespace

DoctorContext::DoctorContext(const HostOptions& hostOptions, const Observations& seen)
    : options(hostOptions),
      observed(seen),
      deviceFolder(deviceFolderPath(hostOptions.folder)),
      configPath(configFilePath(hostOptions.folder)) {}

DoctorReport runDoctorChecks(const HostOptions& options, const Observations& observed,
                             const LineShown& shown, const SearchShown& search) {
    FolderChange folder;
    DoctorContext context(options, observed);
    context.searchShown = search;
    // A check may still mend its own lines until it is done.
    std::size_t done = 0;
    const auto showNewLines = [&] {
        for (; done < context.report.lines.size(); ++done) shown(context.report.lines[done]);
    };
    // Without the host set up, no other check can run.
    const bool hostUp = checkHost(context, folder);
    showNewLines();
    if (hostUp) {
        for (const Check step : kSteps) {
            if (platform::interruptRequested()) break;
            step(context);
            showNewLines();
        }
    }
    context.report.interrupted = platform::interruptRequested();
    return context.report;
}

}  // namespace vorn_host

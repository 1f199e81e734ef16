// The check of what the plug-in imports, as the host's loader will look for
// it: a host in the plug-in's folder, without this program's runtime.
#include "host/hardware.h"
#include "platform/library_search.h"
#include "platform/tooling.h"
#include "tools/vorn_host/doctor/check.h"
#include "tools/vorn_host/doctor/imports.h"
#include "tools/vorn_host/doctor/site_files.h"
#include "tools/vorn_host/host/plugin_module.h"
#include "tools/vorn_host/translations/translation.h"

namespace vorn_host {

void checkPluginImports(DoctorContext& c) {
    const PluginSearch plugin = findPlugin();
    // Not found: the initialisation says so.
    if (!plugin.problem.empty()) return;
    // The host's framework library is the host's own, loaded before any
    // plug-in: for the plug-in it is always there.
    const std::string framework =
        fileNameOf(platform::modulePathOf(reinterpret_cast<const void*>(&CHardwareMgr::Instance)));
    c.add(importLinesFor(fileNameOf(plugin.path), plugin.path, folderOfPath(plugin.path),
                         {framework}));
}

}  // namespace vorn_host

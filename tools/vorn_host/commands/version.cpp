// vorn-host --version: this program's version and the plug-in's beside it.
#include "platform/module_version.h"
#include "platform/tooling.h"
#include "tools/vorn_host/commands/command.h"
#include "tools/vorn_host/host/plugin_module.h"
#include "vorn_version.h"

namespace vorn_host {

ExitCode runVersion(Session& s) {
    const PluginSearch search = findPlugin();
    Versions versions{VORN_VERSION_STRING, platform::systemToUtf8(search.path), std::nullopt,
                      search.problem};
    // Only a plug-in found without a problem is asked for its version; otherwise pluginVersion
    // stays nullopt and the problem text is shown in its place.
    if (search.problem.empty()) versions.pluginVersion = platform::moduleVersion(search.path);
    s.output.versions(versions);
    // The versions are printed in both cases, and only the exit code differs.
    return search.problem.empty() ? ExitCode::Ok : ExitCode::InitFailed;
}

}  // namespace vorn_host

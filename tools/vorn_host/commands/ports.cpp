// vorn-host ports: the site's vendor library asked on every port of the
// reader's search, in its order, at the configured baud; each port that
// answers is closed again at once.
#include "hardware_vorn/connection/reader_settings.h"
#include "tools/vorn_host/commands/command.h"
#include "tools/vorn_host/host/site.h"
#include "tools/vorn_host/host/vendor_scan.h"

namespace vorn_host {

namespace {

constexpr const char* kCommand = "ports";

}  // namespace

ExitCode runPorts(Session& s) {
    FolderChange folder;
    if (std::string reason = setUpHost(s.options, folder); !reason.empty()) {
        s.output.failure(kCommand, reason);
        return ExitCode::InitFailed;
    }
    const std::string path = absoluteHostPath(vendorLibraryPath(s.options.folder));
    PortScan scan;
    // Read as the reader reads it, so the scan asks at the same baud.
    const auto baud = static_cast<std::int32_t>(
        vorn::readSetting(vorn::kComBaud, configFilePath(s.options.folder)));
    if (std::string problem = scanPorts(path, baud, scan); !problem.empty()) {
        s.output.failure(kCommand, problem);
        return ExitCode::InitFailed;
    }
    s.output.ports(scan);
    if (scan.interrupted) return ExitCode::Interrupted;
    return scan.answered().empty() ? ExitCode::InitFailed : ExitCode::Ok;
}

}  // namespace vorn_host

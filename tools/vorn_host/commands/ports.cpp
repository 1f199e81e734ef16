// vorn-host ports: the site's vendor library asked on every port of the
// reader's search, in its order, at the configured baud (or the bauds of
// --baud); each port that answers is closed again at once, and shown as it
// has answered.
#include <iterator>

#include "hardware_vorn/connection/reader_settings.h"
#include "tools/vorn_host/commands/command.h"
#include "tools/vorn_host/host/site.h"
#include "tools/vorn_host/host/vendor_scan.h"
#include "tools/vorn_host/translations/translation.h"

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
    std::vector<std::int32_t> bauds;
    if (s.options.baud == "all") {
        bauds.assign(std::begin(kReaderBauds), std::end(kReaderBauds));
        scan.baudSource = "--baud all";
    } else if (!s.options.baud.empty()) {
        bauds = {std::stoi(s.options.baud)};
        scan.baudSource = "--baud";
    } else {
        // Read as the reader reads it, so the scan asks at the same baud.
        bauds = {static_cast<std::int32_t>(
            vorn::readSetting(vorn::kComBaud, configFilePath(s.options.folder)))};
        scan.baudSource = "ComBaud";
    }
    const ScanProgress progress{[&s](const PortScan& started) { s.output.portsStarted(started); },
                                [&s](const PortTried& port) { s.output.portTried(port); }};
    if (std::string problem = scanPorts(path, bauds, scan, progress); !problem.empty()) {
        s.output.failure(kCommand, problem);
        return ExitCode::InitFailed;
    }
    if (scan.answered().empty() && !scan.interrupted) {
        // A serial reader set to another baud answers on no port at this one.
        scan.advice =
            bauds.size() > 1
                ? tr("check the reader's cable and power; vorn-host doctor tells whether the "
                     "library is the reader's")
                : tr("the reader may be set to another baud than {1}: try vorn-host ports --baud "
                     "all",
                     {std::to_string(bauds.front())});
    }
    s.output.ports(scan);
    if (scan.interrupted) return ExitCode::Interrupted;
    return scan.answered().empty() ? ExitCode::InitFailed : ExitCode::Ok;
}

}  // namespace vorn_host

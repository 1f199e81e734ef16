// doctor --fix: config.suggested.ini beside config.ini, from the file and,
// when the doctor's initialisation found no reader, a scan of the ports;
// with --write the copy in config.ini's place, the original kept.
#include <algorithm>
#include <iterator>

#include "hardware_vorn/connection/reader_settings.h"
#include "platform/tooling.h"
#include "tools/vorn_host/config_fix/config_fix.h"
#include "tools/vorn_host/doctor/steps.h"
#include "tools/vorn_host/host/vendor_scan.h"
#include "tools/vorn_host/output/labels.h"
#include "tools/vorn_host/translations/translation.h"

namespace vorn_host {

namespace {

// Compares the check name in its translated form, because checkInitialisation stores it that way;
// the language must stay the same between the report and this call. A warning does not count, and
// a report without that check gives false, so fixConfig then scans no port.
bool initialisationFailed(const DoctorReport& report) {
    const std::string check = tr(kInitialisationCheck);
    return std::any_of(report.lines.begin(), report.lines.end(), [&](const DoctorLine& line) {
        return line.check == check && line.verdict == Verdict::Fail;
    });
}

// The baud of the mended copy first (what the site meant), then the one
// the plug-in reads today, then the others, until one answers.
std::vector<config_fix::PortScan> scanForReader(const HostOptions& options, std::int32_t meantBaud,
                                                std::string& said) {
    const std::string library = absoluteHostPath(vendorLibraryPath(options.folder));
    const auto configured = static_cast<std::int32_t>(
        vorn::readSetting(vorn::kComBaud, configFilePath(options.folder)));
    std::vector<std::int32_t> candidates = {meantBaud, configured};
    // Then the others such readers are set to, the fastest first.
    candidates.insert(candidates.end(), std::rbegin(kReaderBauds), std::rend(kReaderBauds));
    std::vector<std::int32_t> bauds;
    for (std::int32_t baud : candidates) {
        if (baud > 0 && std::find(bauds.begin(), bauds.end(), baud) == bauds.end()) {
            bauds.push_back(baud);
        }
    }
    std::vector<config_fix::PortScan> scans;
    for (std::int32_t baud : bauds) {
        PortScan scan;
        if (std::string problem = scanPorts(library, baud, scan); !problem.empty()) {
            said = tr("not made: {1}", {problem});
            return {};
        }
        scans.push_back({baud, scan.answered()});
        std::string names;
        for (int port : scan.answered()) names += (names.empty() ? "" : tr(", ")) + portName(port);
        said += (said.empty() ? "" : tr("; ")) +
                (names.empty() ? tr("{1} baud: no port answered", {std::to_string(baud)})
                               : tr("{1} baud: answered on {2}", {std::to_string(baud), names}));
        if (!scan.answered().empty() || scan.interrupted) break;
    }
    return scans;
}

}  // namespace

// Runs in one direction: set up the host, read config.ini, scan if needed, write the suggested
// copy, then replace the file if asked. Each early return but the one for a run without write
// leaves its reason in problem, and what was filled in before stays for the caller to show.
ConfigFixSeen fixConfig(const HostOptions& options, const DoctorReport& report, bool write) {
    ConfigFixSeen fix;
    fix.writeAsked = write;
    FolderChange folder;
    if (std::string reason = setUpHost(options, folder); !reason.empty()) {
        fix.problem = reason;
        return fix;
    }
    const std::string config = absoluteHostPath(configFilePath(options.folder));
    fix.config = platform::systemToUtf8(config);
    // A FIFO or a device is never opened: reading it may wait for ever.
    const platform::PathKind kind = platform::pathKind(config);
    const auto original =
        kind == platform::PathKind::File ? platform::regularFileContent(config) : std::nullopt;
    if (!original) {
        fix.problem = kind == platform::PathKind::Missing
                          ? tr("there is no config.ini to fix; every setting takes its default")
                          : tr("config.ini is no regular file that can be read; nothing was "
                               "written");
        return fix;
    }
    std::vector<config_fix::PortScan> scans;
    // The file is mended twice. This first pass has no scan results and serves only to learn the
    // baud that the mended text holds, which the scan tries first.
    if (initialisationFailed(report)) {
        const config_fix::Suggestion mended = config_fix::suggest(*original, {}, portName);
        scans =
            scanForReader(options, config_fix::settingIn(mended.text, vorn::kComBaud), fix.scan);
    }
    // Starts again from the original text, not from the first mended copy, so that the changes and
    // the diff are relative to the file on disk.
    const config_fix::Suggestion suggestion = config_fix::suggest(*original, scans, portName);
    for (const config_fix::Change& change : suggestion.changes) {
        fix.changes.emplace_back(change.line, change.reason);
    }
    fix.diff = suggestion.diff;
    config_fix::Files& files = config_fix::systemFiles();
    std::string reason;
    // Written even when there is nothing to change; the test for an empty list of changes comes
    // later and guards only config.ini itself.
    if (!config_fix::writeSuggested(config, suggestion.text, files, reason)) {
        fix.problem =
            tr("config.suggested.ini could not be written: {1}", {platform::systemToUtf8(reason)});
        return fix;
    }
    fix.suggested = platform::systemToUtf8(config_fix::suggestedPath(config));
    if (!write) return fix;
    if (suggestion.changes.empty()) {
        fix.problem = tr("config.ini needs no change; it was left as it is");
        return fix;
    }
    const config_fix::WriteOutcome outcome =
        config_fix::writeInPlace(config, *original, suggestion.text, files);
    // All three are taken over whatever the outcome, so a backup that was made is still named when
    // an error is reported.
    fix.written = outcome.written;
    fix.backup = platform::systemToUtf8(outcome.backup);
    fix.problem = platform::systemToUtf8(outcome.error);
    return fix;
}

}  // namespace vorn_host

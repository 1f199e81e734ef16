// vorn-host replay <trace> -- <command>: a site's run brought to the desk.
// A temporary host folder gets the site's config.ini and the simulated
// reader, which plays the trace back; the command runs there as it would at
// the site, and the reader's own trace then tells whether the plug-in asked
// what the site's reader was asked.
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/tooling.h"
#include "readers/trace_line/trace_record.h"
#include "tools/vorn_host/commands/command.h"
#include "tools/vorn_host/host/site.h"
#include "tools/vorn_host/translations/translation.h"

namespace vorn_host {

namespace {

namespace fs = std::filesystem;

// The simulated reader, as the build and the package lay it out beside
// this program.
constexpr const char* kSimulatedReaderFolder = "simulated";
constexpr const char* kScenarioFile = "scenario.txt";
constexpr const char* kRecordedTrace = "recorded.log";
constexpr const char* kReaderTrace = "trace.log";
constexpr const char* kCommandName = "replay";

std::string simulatedReaderPath() {
    const void* self = reinterpret_cast<const void*>(&simulatedReaderPath);
    const std::string folder = platform::parentFolder(platform::modulePathOf(self));
    return platform::joinPath(platform::joinPath(folder, kSimulatedReaderFolder), kVendorLibrary);
}

// The config.ini to run with: --config, else the site's, else none.
std::optional<std::string> configPath(const Options& options) {
    if (!options.replayConfig.empty()) return options.replayConfig;
    const std::string root =
        options.root.empty() ? platform::currentDirectory() : platform::absolutePath(options.root);
    const std::string site = platform::joinPath(root, configFilePath(options.folder));
    if (platform::fileExists(site)) return site;
    return std::nullopt;
}

bool writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
    return static_cast<bool>(file);
}

// A folder of the system's temporary folder that is this run's own.
fs::path makeTemporaryHost() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path folder =
            fs::temp_directory_path() / ("vorn-replay-" + std::to_string(random()));
        std::error_code error;
        if (fs::create_directory(folder, error)) return folder;
    }
    return {};
}

class TemporaryHost {
  public:
    TemporaryHost() : root_(makeTemporaryHost()) {}
    ~TemporaryHost() {
        std::error_code ignored;
        if (!root_.empty()) fs::remove_all(root_, ignored);
    }
    TemporaryHost(const TemporaryHost&) = delete;
    TemporaryHost& operator=(const TemporaryHost&) = delete;

    const fs::path& root() const { return root_; }

  private:
    fs::path root_;
};

struct Layout {
    std::string problem;  // UTF-8; empty when the host folder is ready
    fs::path deviceFolder;
};

// hardware\<folder>\ with the simulated reader, the scenario that makes it
// play the trace, the trace and config.ini; img\ beside it.
Layout layOut(const TemporaryHost& host, const Options& options, const std::string& trace) {
    Layout layout;
    if (host.root().empty()) {
        layout.problem = tr("no temporary folder could be made for the replay");
        return layout;
    }
    const std::string readerPath = simulatedReaderPath();
    const std::optional<std::string> reader = platform::regularFileContent(readerPath);
    if (!reader) {
        layout.problem =
            tr("the simulated reader {1} is missing", {platform::systemToUtf8(readerPath)});
        return layout;
    }
    std::optional<std::string> config;
    if (const std::optional<std::string> path = configPath(options)) {
        config = platform::regularFileContent(*path);
        if (!config) {
            layout.problem = tr("cannot read {1}", {platform::systemToUtf8(*path)});
            return layout;
        }
    }
    layout.deviceFolder = host.root() / "hardware" / options.folder;
    std::error_code error;
    fs::create_directories(layout.deviceFolder, error);
    fs::create_directories(host.root() / kPhotoFolder, error);
    std::ostringstream scenario;
    scenario.imbue(std::locale::classic());
    scenario.setf(std::ios::fixed);
    scenario.precision(3);
    scenario << "replay = " << kRecordedTrace << "\nreplay_speed = " << options.replaySpeed << "\n";
    bool written = writeBytes(layout.deviceFolder / kVendorLibrary, *reader) &&
                   writeBytes(layout.deviceFolder / kRecordedTrace, trace) &&
                   writeBytes(layout.deviceFolder / kScenarioFile, scenario.str());
    if (config) written = written && writeBytes(layout.deviceFolder / configFileName(), *config);
    if (!written) {
        layout.problem = tr("cannot write the temporary host folder {1}",
                            {platform::systemToUtf8(host.root().string())});
    }
    return layout;
}

// The words of the run: the global options that shape it, the temporary
// host folder as the root, then the command.
std::vector<std::string> commandLine(const Options& o, const std::string& root) {
    std::vector<std::string> words = {"--root", root,         "--folder",
                                      o.folder, "--language", std::to_string(o.language)};
    if (o.translate) words.push_back("--translate");
    if (!o.translations.empty()) {
        words.push_back("--translations");
        words.push_back(o.translations);
    }
    if (o.json) words.push_back("--json");
    if (!o.textLanguage.empty()) {
        words.push_back("--lang");
        words.push_back(o.textLanguage);
    }
    words.insert(words.end(), o.replayCommand.begin(), o.replayCommand.end());
    return words;
}

std::string joinedWords(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
}

}  // namespace

ExitCode runReplay(Session& session) {
    const Options& options = session.options;
    const std::string traceName = platform::systemToUtf8(options.replayTrace);
    if (!options.replayCommand.empty() && options.replayCommand.front() == kCommandName) {
        session.output.failure(kCommandName, tr("a replay cannot run another replay"));
        return ExitCode::Usage;
    }
    const std::optional<std::string> trace = platform::regularFileContent(options.replayTrace);
    if (!trace) {
        session.output.failure(kCommandName, tr("cannot read the trace {1}", {traceName}));
        return ExitCode::Usage;
    }
    const simulated::ParsedTrace recorded = simulated::parseTrace(*trace);
    if (recorded.damage) {
        session.output.failure(kCommandName, tr("the trace {1} is damaged at line {2} ({3})",
                                                {traceName, std::to_string(recorded.damage->line),
                                                 recorded.damage->problem}));
        return ExitCode::Usage;
    }
    TemporaryHost host;
    const Layout layout = layOut(host, options, *trace);
    if (!layout.problem.empty()) {
        session.output.failure(kCommandName, layout.problem);
        return ExitCode::InitFailed;
    }
    const int status = session.runProgram(commandLine(options, host.root().string()));

    const std::optional<std::string> readerTrace =
        platform::regularFileContent((layout.deviceFolder / kReaderTrace).string());
    const std::vector<std::string> asked = simulated::callsOfTrace(readerTrace.value_or(""));
    ReplayReport report;
    report.trace = traceName;
    report.command = platform::systemToUtf8(joinedWords(options.replayCommand));
    report.recordedCalls = recorded.calls.size();
    report.calls = asked.size();
    report.status = status;
    if (const auto divergence = simulated::firstDivergence(recorded.calls, asked)) {
        report.divergence =
            ReplayDivergence{divergence->call, divergence->recorded, divergence->asked};
    }
    session.output.replay(report);
    if (status == toStatus(ExitCode::Interrupted)) return ExitCode::Interrupted;
    if (report.divergence) return ExitCode::Diverged;
    return static_cast<ExitCode>(status);
}

}  // namespace vorn_host

#include "tools/vorn_host/program/host_program.h"

#include <fstream>
#include <optional>

#include "hardware_vorn/messages.h"
#include "platform/console.h"
#include "platform/tooling.h"
#include "tools/vorn_host/commands/command.h"
#include "tools/vorn_host/commands/exit_codes.h"
#include "tools/vorn_host/file_target/file_target.h"
#include "tools/vorn_host/host/captures.h"
#include "tools/vorn_host/host/plugin_module.h"
#include "tools/vorn_host/output/labels.h"
#include "tools/vorn_host/program/command_line.h"
#include "tools/vorn_host/translations/translation.h"

namespace vorn_host {

namespace {

constexpr const char* kInterruptedReason = N_("interrupted");

// command: the one whose help to point to; empty: the program's.
int usageError(std::ostream& err, const std::string& reason, const std::string& command = {}) {
    // The reason is UTF-8, the words it quotes too (parseCommandLine).
    const std::string program = command.empty() ? kProgram : std::string(kProgram) + " " + command;
    err << kProgram << ": " << reason << "\n"
        << tr("Run '{1} --help' for usage.", {program}) << "\n";
    return toStatus(ExitCode::Usage);
}

int printVersions(const Options& options, const Streams& streams) {
    Observations none;
    const auto output = makePrinter(options.json, streams.out, streams.err, none);
    Session session{nullptr, options, *output, none, streams.errIsTerminal};
    return toStatus(runVersion(session));
}

// The reader did not come up: what failed, by the plug-in's box, in the
// site's words, and where to learn why.
std::string initialisationFailed(const Observations& observed, const HostOptions& options) {
    const std::string device =
        platform::systemToUtf8(absoluteHostPath(deviceFolderPath(options.folder)));
    // 0 is no message's code.
    const int code = observed.messages.empty() ? 0 : observed.messages.back().code.value_or(0);
    if (code == vorn::messageCode(vorn::MessageId::LoadLibraryFailed)) {
        return tr(
            "the reader in {1} could not be brought up: {2} could not be loaded or lacks an "
            "entry (message 43); vorn-host doctor tells why",
            {device, kVendorLibrary});
    }
    if (code == vorn::messageCode(vorn::MessageId::OpenPortFailed)) {
        return tr(
            "the reader in {1} could not be brought up: it answered on no port (message "
            "130); vorn-host doctor tells why",
            {device});
    }
    return tr("the reader in {1} could not be brought up; vorn-host doctor tells why", {device});
}

// The reader is up: run the command, then take the reader down.
ExitCode runOnReader(Session& session, const CommandEntry& command, IHardware& device) {
    if (platform::interruptRequested()) {
        device.terminate();
        session.output.failure(session.options.command, tr(kInterruptedReason), true);
        return ExitCode::Interrupted;
    }
    const ExitCode code = command.run(session);
    // Also after an interrupt: the port is closed before the program ends.
    device.terminate();
    return code;
}

int runCommand(const Options& options, const CommandEntry& command, const Streams& streams) {
    Observations observed;
    const auto output = makePrinter(options.json, streams.out, streams.err, observed);
    MessageCapture messages([&output](const MessageSeen& seen) { output->message(seen); },
                            observed);
    EventCapture events(observed);
    Session session{nullptr,
                    options,
                    *output,
                    observed,
                    streams.errIsTerminal,
                    streams.serialPortListed,
                    [&streams](const std::vector<std::string>& words) {
                        return runHostProgram(words, streams);
                    }};
    if (!command.needsReader) return toStatus(command.run(session));
    // Declared in this order so the plug-in is unloaded before the folder
    // changes back.
    FolderChange folder;
    PluginModule plugin;
    std::string reason = setUpHost(options, folder);
    if (reason.empty()) {
        ensurePhotoFolder();
        reason = bringUpReader(options, plugin);
        if (!reason.empty() && plugin.device() != nullptr) {
            reason = initialisationFailed(observed, options);
        }
    }
    if (!reason.empty()) {
        const bool interrupted = platform::interruptRequested();
        output->failure(options.command, reason, interrupted);
        return toStatus(interrupted ? ExitCode::Interrupted : ExitCode::InitFailed);
    }
    session.device = plugin.device();
    return toStatus(runOnReader(session, command, *plugin.device()));
}

// The words as this program takes them: "/?", as Windows programs take it,
// is --help.
std::vector<std::string> withWindowsHabits(std::vector<std::string> args) {
    for (std::string& word : args) {
        if (word == "/?") word = "--help";
    }
    return args;
}

// The texts' language, chosen before the words are parsed, so that the help
// and the usage errors are in it too: --lang, else the user's.
void chooseLanguage(const std::vector<std::string>& args, const std::string& userLanguage) {
    Language language = languageOfLocale(userLanguage);
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::optional<Language> chosen;
        if (args[i] == kLanguageOption && i + 1 < args.size()) {
            chosen = languageFromOption(args[i + 1]);
        } else if (args[i].rfind(std::string(kLanguageOption) + "=", 0) == 0) {
            chosen = languageFromOption(args[i].substr(std::string(kLanguageOption).size() + 1));
        }
        if (chosen) language = *chosen;
    }
    setLanguage(language);
}

}  // namespace

int runHostProgram(const std::vector<std::string>& words, const Streams& streams) {
    platform::clearInterrupt();
    const std::vector<std::string> args = withWindowsHabits(words);
    chooseLanguage(args, streams.userLanguage);
    const ParsedCommandLine parsed = parseCommandLine(args);
    if (!parsed.error.empty()) return usageError(streams.err, parsed.error, parsed.errorCommand);
    Options options = parsed.options;
    // Files that the run writes are named from the folder it started in,
    // as --translations is; the commands work in the root folder.
    for (std::string* path :
         {&options.page, &options.output, &options.replayTrace, &options.replayConfig}) {
        if (!path->empty()) *path = platform::absolutePath(*path);
    }
    // A page or support file is put in place by a rename, which would
    // replace a link, a FIFO or a device there: refused before anything runs.
    for (const std::string* target : {&options.page, &options.output}) {
        if (target->empty()) continue;
        if (std::string refusal = refusalToReplace(*target); !refusal.empty())
            return usageError(streams.err, refusal, options.command);
    }
    if (options.help) {
        streams.out << parsed.help;
        return toStatus(ExitCode::Ok);
    }
    // JSON is for scripts: its texts stay English whatever the language.
    if (options.json) setLanguage(Language::English);
    // --output: UTF-8, for text with the byte-order mark that Windows'
    // editors and "type" take as UTF-8; JSON without one, as JSON is.
    std::ofstream file;
    std::ostream* out = options.json && streams.data != nullptr ? streams.data : &streams.out;
    if (!options.outputFile.empty()) {
        file.open(options.outputFile, std::ios::binary | std::ios::trunc);
        if (!file) {
            streams.err << kProgram << ": "
                        << tr("cannot write {1}", {platform::systemToUtf8(options.outputFile)})
                        << "\n";
            return toStatus(ExitCode::InitFailed);
        }
        if (!options.json) file << "\xEF\xBB\xBF";
        out = &file;
    }
    const Streams chosen{*out,
                         streams.err,
                         streams.errIsTerminal,
                         streams.userLanguage,
                         nullptr,
                         streams.serialPortListed};
    if (options.version) return printVersions(options, chosen);
    const CommandEntry* command = findCommand(options.command);
    if (command == nullptr)
        return usageError(streams.err, tr("unknown command '{1}'", {options.command}));
    return runCommand(options, *command, chosen);
}

int runHostProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return runHostProgram(args, Streams{out, err, false});
}

}  // namespace vorn_host

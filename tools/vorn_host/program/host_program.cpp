#include "tools/vorn_host/program/host_program.h"

#include "platform/console.h"
#include "platform/tooling.h"
#include "tools/vorn_host/commands/command.h"
#include "tools/vorn_host/host/captures.h"
#include "tools/vorn_host/host/plugin_module.h"
#include "tools/vorn_host/output/labels.h"
#include "tools/vorn_host/program/command_line.h"
#include "tools/vorn_host/program/exit_codes.h"

namespace vorn_host {

namespace {

constexpr const char* kInterruptedReason = "interrupted";

int usageError(std::ostream& err, const std::string& reason) {
    // The reason quotes the command line's words, which are the system's text.
    err << kProgram << ": " << platform::systemToUtf8(reason) << "\n"
        << "Run '" << kProgram << " --help' for usage.\n";
    return toStatus(ExitCode::Usage);
}

int printVersions(const Options& options, const Streams& streams) {
    Observations none;
    const auto output = makePrinter(options.json, streams.out, streams.err, none);
    Session session{nullptr, options, *output, none, streams.errIsTerminal};
    return toStatus(runVersion(session));
}

// The reader is up: run the command, then take the reader down.
ExitCode runOnReader(Session& session, const CommandEntry& command, IHardware& device) {
    if (platform::interruptRequested()) {
        device.terminate();
        session.output.failure(session.options.command, kInterruptedReason, true);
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
    MessageCapture messages(*output, observed);
    EventCapture events(observed);
    Session session{nullptr, options, *output, observed, streams.errIsTerminal};
    if (!command.needsReader) return toStatus(command.run(session));
    // Declared in this order so the plug-in is unloaded before the folder
    // changes back.
    FolderChange folder;
    PluginModule plugin;
    std::string reason = setUpHost(options, folder);
    if (reason.empty()) {
        ensurePhotoFolder();
        reason = bringUpReader(options, plugin);
    }
    if (!reason.empty()) {
        const bool interrupted = platform::interruptRequested();
        output->failure(options.command, reason, interrupted);
        return toStatus(interrupted ? ExitCode::Interrupted : ExitCode::InitFailed);
    }
    session.device = plugin.device();
    return toStatus(runOnReader(session, command, *plugin.device()));
}

}  // namespace

int runHostProgram(const std::vector<std::string>& args, const Streams& streams) {
    platform::clearInterrupt();
    const ParsedCommandLine parsed = parseCommandLine(args);
    if (!parsed.error.empty()) return usageError(streams.err, parsed.error);
    Options options = parsed.options;
    // Files that the run writes are named from the folder it started in,
    // as --translations is; the commands work in the root folder.
    for (std::string* path : {&options.page, &options.output}) {
        if (!path->empty()) *path = platform::absolutePath(*path);
    }
    if (options.help) {
        streams.out << parsed.help;
        return toStatus(ExitCode::Ok);
    }
    if (options.version) return printVersions(options, streams);
    const CommandEntry* command = findCommand(options.command);
    if (command == nullptr)
        return usageError(streams.err, "unknown command '" + options.command + "'");
    return runCommand(options, *command, streams);
}

int runHostProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return runHostProgram(args, Streams{out, err, false});
}

}  // namespace vorn_host

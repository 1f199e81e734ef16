#include "tools/vorn_host/host_program.h"

#include <filesystem>

#include "host/translation.h"
#include "tools/vorn_host/commands.h"
#include "tools/vorn_host/exit_codes.h"
#include "tools/vorn_host/options.h"
#include "tools/vorn_host/output.h"
#include "tools/vorn_host/plugin_session.h"

namespace vorn_host {

namespace {

constexpr const char* kProgram = "vorn-host";
// Where the reader puts identity photos, relative to the root folder.
constexpr const char* kPhotoFolder = "img";

int usageError(std::ostream& err, const std::string& reason) {
    err << kProgram << ": " << reason << "\n"
        << "Run '" << kProgram << " --help' for usage.\n";
    return toStatus(ExitCode::Usage);
}

// A host installation has img\ beside hardware\; a bare device folder gets
// one so the photo can be handed over.
void ensurePhotoFolder() {
    std::error_code ignored;
    std::filesystem::create_directory(kPhotoFolder, ignored);
}

// Language, translation table and root folder; the reason when one fails.
std::string setUpHost(const Options& options, FolderChange& folder) {
    g_systemLanguageCode = options.language;
    g_enableTranslate = options.translate ? 1 : 0;
    if (!options.translations.empty() && !loadTranslationTable(options.translations)) {
        return "cannot read translation table " + options.translations;
    }
    if (!options.root.empty() && !folder.enter(options.root)) {
        return "cannot enter root folder " + options.root;
    }
    return {};
}

// Loads the plug-in and initialises the reader it registered; the reason
// when that fails.
std::string bringUpReader(const Options& options, PluginModule& plugin) {
    const std::string path = pluginPath();
    if (!plugin.load(path)) return "cannot load " + path;
    IHardware* device = plugin.device();
    if (device == nullptr) return "the plug-in registered no reader";
    device->deviceFolder = options.folder;
    ensurePhotoFolder();
    if (!device->initialize()) return "initialisation failed (hardware\\" + options.folder + ")";
    return {};
}

// The command line is understood: bring the reader up, run the command,
// take the reader down.
int runWithReader(const Options& options, const CommandEntry& command,
                  const CommandArguments& arguments, std::ostream& out, std::ostream& err) {
    Observations observed;
    Output output(out, err, options.json, observed);
    MessageCapture messages(err, observed);
    EventCapture events(observed);
    // Declared in this order so the plug-in is unloaded before the folder
    // changes back.
    FolderChange folder;
    PluginModule plugin;
    std::string reason = setUpHost(options, folder);
    if (reason.empty()) reason = bringUpReader(options, plugin);
    if (!reason.empty()) {
        output.failure(options.command, reason);
        return toStatus(ExitCode::InitFailed);
    }
    IHardware& device = *plugin.device();
    Session session{device, options, arguments, output};
    const ExitCode code = command.run(session);
    device.terminate();
    return toStatus(code);
}

}  // namespace

int runHostProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const ParsedCommandLine parsed = parseCommandLine(args);
    if (!parsed.error.empty()) return usageError(err, parsed.error);
    const Options& options = parsed.options;
    if (options.help) {
        printHelp(out);
        return toStatus(ExitCode::Ok);
    }
    if (options.command.empty()) return usageError(err, "no command given");
    const CommandEntry* command = findCommand(options.command);
    if (command == nullptr) return usageError(err, "unknown command '" + options.command + "'");
    CommandArguments arguments;
    if (std::string reason = command->parse(options, arguments); !reason.empty()) {
        return usageError(err, reason);
    }
    return runWithReader(options, *command, arguments, out, err);
}

}  // namespace vorn_host

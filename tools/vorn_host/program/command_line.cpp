#include "tools/vorn_host/program/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <climits>
#include <iomanip>
#include <sstream>

#include "platform/tooling.h"
#include "tools/vorn_host/commands/command.h"
#include "tools/vorn_host/commands/exit_codes.h"
#include "tools/vorn_host/output/labels.h"
#include "tools/vorn_host/program/command_options.h"
#include "tools/vorn_host/program/option_checks.h"
#include "tools/vorn_host/program/usage_errors.h"
#include "tools/vorn_host/translations/translation.h"

namespace vorn_host {

namespace {

constexpr int kHelpColumn = 30;
constexpr int kStatusColumn = 5;

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The statuses given, or every one.
std::string exitStatusText(const std::vector<ExitCode>& codes = {}) {
    std::ostringstream text;
    text << tr("Exit status:") << "\n";
    for (const ExitCodeInfo& info : kExitCodes) {
        if (!codes.empty() && std::find(codes.begin(), codes.end(), info.code) == codes.end()) {
            continue;
        }
        text << "  " << std::left << std::setw(kStatusColumn) << toStatus(info.code)
             << tr(info.meaning) << "\n";
    }
    return text.str();
}

std::string examplesText(const std::vector<const char*>& examples) {
    std::string text = tr("Examples:") + "\n";
    for (const char* example : examples) text += std::string("  ") + example + "\n";
    return text + "\n";
}

struct CommandLine {
    CLI::App app{tr("Loads hardware_VORN beside this program as a host does, initialises the "
                    "reader of hardware\\<folder>\\ under the root folder, runs one command and "
                    "terminates the reader."),
                 kProgram};
    std::string typeText;
    std::string dataText;
};

void defineCommandLine(CommandLine& line, Options& o) {
    CLI::App& app = line.app;
    app.formatter(std::make_shared<CLI::Formatter>());
    app.get_formatter()->column_width(kHelpColumn);
    app.get_formatter()->label("Subcommands", tr("Commands"));
    app.get_formatter()->label("SUBCOMMAND", tr("COMMAND"));
    app.get_formatter()->label("REQUIRED", tr("(required)"));
    app.get_formatter()->label("Usage", tr("Usage"));
    app.get_formatter()->label("OPTIONS", tr("OPTIONS"));
    app.get_formatter()->label("Positionals", tr("Arguments"));
    app.get_formatter()->label("Excludes", tr("not with"));
    app.get_formatter()->label("Needs", tr("needs"));
    app.option_defaults()->group(tr("Options"));
    app.set_help_flag("-h,--help", tr("show this help (of the command, after one)"));
    std::vector<const char*> examples = {
        "vorn-host --root D:\\host doctor", "vorn-host --root D:\\host ports",
        "vorn-host --root D:\\host read --type id", "vorn-host /?"};
    app.footer(examplesText(examples) + exitStatusText());
    // Global options may also follow the command.
    app.fallthrough();
    app.require_subcommand(0, 1);
    app.add_option("--root", o.root,
                   tr("folder holding hardware\\<folder>\\ and img\\ (default: current)"))
        ->type_name("DIR");
    app.add_option("--folder", o.folder, tr("device folder under hardware\\ (default: VORN)"))
        ->type_name("NAME");
    app.add_option("--language", o.language, tr("host language code page (default: 936)"))
        ->type_name("N")
        ->check(range(0, INT_MAX));
    app.add_flag("--translate", o.translate, tr("translate messages even in code page 936"))
        ->disable_flag_override();
    app.add_option("--translations", o.translations, tr("load this translation table"))
        ->type_name("FILE");
    app.add_flag("--json", o.json, tr("print JSON on standard output (its texts in English)"))
        ->disable_flag_override();
    app.add_option("--output", o.outputFile,
                   tr("write standard output to FILE: text in UTF-8 with a byte-order mark, "
                      "JSON in UTF-8"))
        ->type_name("FILE");
    // Chosen before parsing (host_program.cpp); here so that it is known.
    app.add_option(kLanguageOption, o.textLanguage,
                   tr("language of this program's texts: zh or en (default: the user's)"))
        ->type_name("zh|en")
        ->check(languageValidator());
    app.add_flag("--version", o.version, tr("show the versions of this program and of the plug-in"))
        ->disable_flag_override();
    for (const CommandEntry& entry : commandTable()) {
        CLI::App* command = app.add_subcommand(entry.name, tr(entry.help, {kVendorLibrary}));
        // The commands' heading is their group's name.
        command->group(tr("Commands"));
        command->get_help_ptr()->group(tr("Options"));
        command->footer(tr("The global options (vorn-host --help) apply too.") + "\n\n" +
                        examplesText(entry.examples) + exitStatusText(entry.exits));
        addCommandOptions(*command, entry, o, line.typeText, line.dataText);
        for (CLI::Option* option : command->get_options()) option->disable_flag_override();
    }
}

struct Refusal {
    std::string reason;
    std::string command;  // whose help to point to
};

// Reads the words into the line's options; the refusal when they are
// refused. A call for help passes through.
std::optional<Refusal> readWords(CommandLine& line, const std::vector<std::string>& args) {
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        line.app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        throw;
    } catch (const CLI::ParseError& error) {
        return Refusal{usageReason(error, line.app, args), commandOfLine(line.app, args)};
    } catch (const std::exception& error) {
        // Any other refusal of the words is a usage error too, never a crash.
        return Refusal{tr("the command line was not understood ({1})", {error.what()}),
                       commandOfLine(line.app, args)};
    }
    return std::nullopt;
}

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine parsed;
    Options& o = parsed.options;
    CommandLine line;
    defineCommandLine(line, o);
    try {
        if (const std::optional<Refusal> refused = readWords(line, args)) {
            // The reason quotes the words (the system's text) beside this
            // program's (UTF-8): it is said from the words read again as
            // UTF-8.
            std::vector<std::string> inUtf8;
            for (const std::string& word : args) inUtf8.push_back(platform::systemToUtf8(word));
            Options unused;
            CommandLine again;
            defineCommandLine(again, unused);
            const std::optional<Refusal> said = readWords(again, inUtf8);
            parsed.error = said ? said->reason : refused->reason;
            parsed.errorCommand = said ? said->command : refused->command;
            return parsed;
        }
    } catch (const CLI::CallForHelp&) {
        o.help = true;
        parsed.help = line.app.help();
        return parsed;
    }
    const std::vector<CLI::App*> chosen = line.app.get_subcommands();
    if (!chosen.empty()) o.command = chosen.front()->get_name();
    if (!line.typeText.empty()) o.cardType = cardTypeFromText(line.typeText);
    if (!line.dataText.empty()) o.data = parseBlockData(line.dataText).value_or(o.data);
    if (o.command.empty() && !o.version) parsed.error = tr("no command given");
    return parsed;
}

std::optional<std::vector<std::uint8_t>> parseBlockData(const std::string& hex) {
    if (hex.empty() || hex.size() % 2 != 0 || hex.size() / 2 > kBlockBytes) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = hexValue(hex[i]);
        const int low = hexValue(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    bytes.resize(kBlockBytes, 0);  // the reader writes one whole block
    return bytes;
}

}  // namespace vorn_host

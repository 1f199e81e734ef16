#include "tools/vorn_host/program/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <climits>
#include <iomanip>
#include <sstream>

#include "platform/tooling.h"
#include "tools/vorn_host/commands/command.h"
#include "tools/vorn_host/output/labels.h"
#include "tools/vorn_host/program/exit_codes.h"
#include "tools/vorn_host/program/usage_errors.h"
#include "tools/vorn_host/translations/translation.h"

namespace vorn_host {

namespace {

constexpr int kLongestInterval = 3600 * 1000;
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

std::string cardTypeChoices() {
    std::string names;
    std::string numbers;
    for (const CardTypeName& name : cardTypeNames()) {
        names += (names.empty() ? "" : "|") + std::string(name.name);
        numbers += (numbers.empty() ? "" : ", ") + std::to_string(name.type);
    }
    return tr("{1} (or {2})", {names, numbers});
}

CLI::Validator cardTypeValidator() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (cardTypeFromText(text)) return {};
            return tr("bad card type '{1}', expected {2}", {text, cardTypeChoices()});
        },
        "");
}

CLI::Validator blockDataValidator() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (parseBlockData(text)) return {};
            return tr("bad data '{1}' (1..{2} bytes as hex digits)",
                      {text, std::to_string(kBlockBytes)});
        },
        "");
}

// A whole number from low to high, read as CLI11 reads the option's value
// (so 0x10 is 16 here too); our words when it is not, and no text in the
// help's value names.
CLI::Validator range(int low, int high) {
    return CLI::Validator(
        [low, high](std::string& text) -> std::string {
            long long value = 0;
            if (CLI::detail::lexical_cast(text, value) && value >= low && value <= high) return {};
            if (high == INT_MAX) {
                return tr("'{1}' is not a whole number of {2} or more",
                          {text, std::to_string(low)});
            }
            return tr("'{1}' is not a whole number from {2} to {3}",
                      {text, std::to_string(low), std::to_string(high)});
        },
        "");
}

constexpr double kFastestReplay = 1000.0;

// The pace of a replay: a decimal number from 0 to kFastestReplay.
CLI::Validator speedValidator() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            double value = -1;
            if (text.find_first_not_of("0123456789.") == std::string::npos &&
                CLI::detail::lexical_cast(text, value) && value >= 0 && value <= kFastestReplay) {
                return {};
            }
            return tr("'{1}' is not a number from 0 to {2}", {text, "1000"});
        },
        "");
}

CLI::Validator languageValidator() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (languageFromOption(text)) return {};
            return tr("'{1}' is not a language of this program: zh or en", {text});
        },
        "");
}

// The options of one command, from its entry's option bits.
void addCommandOptions(CLI::App& command, const CommandEntry& entry, Options& o,
                       std::string& typeText, std::string& dataText) {
    const unsigned bits = entry.options;
    if (bits & kTypeOption) {
        command.add_option("--type", typeText, tr("card type {1}", {cardTypeChoices()}))
            ->type_name("TYPE")
            ->required()
            ->check(cardTypeValidator());
    }
    CLI::Option* repeat = nullptr;
    if (bits & kRepeatOptions) {
        repeat = command.add_option("--repeat", o.repeat, tr("try up to N times (default: 1)"))
                     ->type_name("N")
                     ->check(range(1, INT_MAX));
        command
            .add_option("--interval", o.intervalMs,
                        tr("pause between tries in milliseconds (default: 1000)"))
            ->type_name("MS")
            ->check(range(0, kLongestInterval));
    }
    if (bits & kWatchOption) {
        CLI::Option* watch =
            command.add_flag("--watch", o.watch,
                             tr("keep trying until interrupted; show each card as it comes and "
                                "goes"));
        if (repeat != nullptr) watch->excludes(repeat);
    }
    if (bits & kQuietOption) {
        command.add_flag("--quiet", o.quiet, tr("ask the reader not to show messages"));
    }
    if (bits & kPageOption) {
        command
            .add_option("--page", o.page,
                        tr("also write the card as read to this page (it holds personal data)"))
            ->type_name("FILE.html");
    }
    if (bits & kFixOptions) {
        CLI::Option* fix = command.add_flag(
            "--fix", o.fix,
            tr("write config.suggested.ini beside config.ini and show the difference"));
        command
            .add_flag("--write", o.writeFix,
                      tr("with --fix: keep config.ini.bak, put the copy in place"))
            ->needs(fix);
    }
    if (bits & kOutputOption) {
        command
            .add_option("--output", o.output, tr("the file (default: vorn-support-<time>.html)"))
            ->type_name("FILE");
    }
    if (bits & kBlockArguments) {
        command
            .add_option("block", o.block, tr("block number 0..{1}", {std::to_string(kLastBlock)}))
            ->type_name("BLOCK")
            ->required()
            ->check(range(0, kLastBlock));
        command
            .add_option(
                "data", dataText,
                tr("1..{1} bytes as hex digits, zero-filled", {std::to_string(kBlockBytes)}))
            ->type_name("HEX")
            ->required()
            ->check(blockDataValidator());
    }
    if (bits & kBaudOption) {
        command
            .add_option("--baud", o.baud,
                        tr("ask at this baud, or at every baud the reader takes (all); default: "
                           "ComBaud"))
            ->type_name("N|all")
            ->check(CLI::Validator(
                [](std::string& text) -> std::string {
                    if (text == "all" ||
                        (!text.empty() && text.size() <= 9 &&
                         text.find_first_not_of("0123456789") == std::string::npos &&
                         std::stol(text) > 0)) {
                        return {};
                    }
                    return tr("bad baud '{1}', expected a number or all", {text});
                },
                ""));
    }
    if (bits & kReplayOptions) {
        command.add_option("trace", o.replayTrace, tr("the site's trace.log"))
            ->type_name("TRACE")
            ->required();
        command
            .add_option("--config", o.replayConfig,
                        tr("the device's config.ini for the run (default: the site's)"))
            ->type_name("FILE");
        command
            .add_option("--speed", o.replaySpeed,
                        tr("pace of the recorded calls: 1 as recorded, 2 twice as fast, 0 no "
                           "pauses (default: 1)"))
            ->type_name("X")
            ->check(speedValidator());
        command
            .add_option("command", o.replayCommand,
                        tr("after --: the command to run and its words, e.g. read --type id"))
            ->type_name("COMMAND")
            ->required();
    }
    if (bits & kBeepArgument) {
        command
            .add_option("length", o.beepLength, tr("beep length in the host's units (e.g. 300)"))
            ->type_name("LENGTH")
            ->required()
            ->check(range(0, INT_MAX));
    }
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

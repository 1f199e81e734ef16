#include "tools/vorn_host/program/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <climits>
#include <iomanip>
#include <sstream>

#include "tools/vorn_host/commands/command.h"
#include "tools/vorn_host/output/labels.h"
#include "tools/vorn_host/program/exit_codes.h"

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

std::string exitStatusText() {
    std::ostringstream text;
    text << "Exit status:\n";
    for (const ExitCodeInfo& info : kExitCodes) {
        text << "  " << std::left << std::setw(kStatusColumn) << toStatus(info.code) << info.meaning
             << "\n";
    }
    return text.str();
}

std::string cardTypeChoices() {
    std::string names;
    std::string numbers;
    for (const CardTypeName& name : cardTypeNames()) {
        names += (names.empty() ? "" : "|") + std::string(name.name);
        numbers += (numbers.empty() ? "" : ", ") + std::to_string(name.type);
    }
    return names + " (or " + numbers + ")";
}

CLI::Validator cardTypeValidator() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (cardTypeFromText(text)) return {};
            return "bad card type '" + text + "', expected " + cardTypeChoices();
        },
        "");
}

CLI::Validator blockDataValidator() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (parseBlockData(text)) return {};
            return "bad data '" + text + "' (1.." + std::to_string(kBlockBytes) +
                   " bytes as hex digits)";
        },
        "");
}

// A range check that keeps the help's value names short.
CLI::Validator range(int low, int high) { return CLI::Range(low, high).description(""); }

// The options of one command, from its entry's option bits.
void addCommandOptions(CLI::App& command, const CommandEntry& entry, Options& o,
                       std::string& typeText, std::string& dataText) {
    const unsigned bits = entry.options;
    if (bits & kTypeOption) {
        command.add_option("--type", typeText, "card type " + cardTypeChoices())
            ->type_name("TYPE")
            ->required()
            ->check(cardTypeValidator());
    }
    CLI::Option* repeat = nullptr;
    if (bits & kRepeatOptions) {
        repeat = command.add_option("--repeat", o.repeat, "try up to N times (default: 1)")
                     ->type_name("N")
                     ->check(range(1, INT_MAX));
        command
            .add_option("--interval", o.intervalMs,
                        "pause between tries in milliseconds (default: 1000)")
            ->type_name("MS")
            ->check(range(0, kLongestInterval));
    }
    if (bits & kWatchOption) {
        CLI::Option* watch =
            command.add_flag("--watch", o.watch,
                             "keep trying until interrupted; show each card as it comes and goes");
        if (repeat != nullptr) watch->excludes(repeat);
    }
    if (bits & kQuietOption) {
        command.add_flag("--quiet", o.quiet, "ask the reader not to show messages");
    }
    if (bits & kPageOption) {
        command
            .add_option("--page", o.page,
                        "also write the card as read to this page (it holds personal data)")
            ->type_name("FILE.html");
    }
    if (bits & kFixOptions) {
        CLI::Option* fix = command.add_flag(
            "--fix", o.fix, "write config.suggested.ini beside config.ini and show the difference");
        command
            .add_flag("--write", o.writeFix,
                      "with --fix: keep config.ini.bak, put the copy in place")
            ->needs(fix);
    }
    if (bits & kOutputOption) {
        command.add_option("--output", o.output, "the file (default: vorn-support-<time>.html)")
            ->type_name("FILE");
    }
    if (bits & kBlockArguments) {
        command.add_option("block", o.block, "block number 0.." + std::to_string(kLastBlock))
            ->type_name("BLOCK")
            ->required()
            ->check(range(0, kLastBlock));
        command
            .add_option("data", dataText,
                        "1.." + std::to_string(kBlockBytes) + " bytes as hex digits, zero-filled")
            ->type_name("HEX")
            ->required()
            ->check(blockDataValidator());
    }
    if (bits & kBeepArgument) {
        command.add_option("length", o.beepLength, "beep length in the host's units (e.g. 300)")
            ->type_name("LENGTH")
            ->required()
            ->check(range(0, INT_MAX));
    }
}

struct CommandLine {
    CLI::App app{
        "Loads hardware_VORN beside this program as a host does, initialises the reader "
        "of hardware\\<folder>\\ under the root folder, runs one command and terminates "
        "the reader.",
        kProgram};
    std::string typeText;
    std::string dataText;
};

void defineCommandLine(CommandLine& line, Options& o) {
    CLI::App& app = line.app;
    app.formatter(std::make_shared<CLI::Formatter>());
    app.get_formatter()->column_width(kHelpColumn);
    app.get_formatter()->label("Subcommands", "Commands");
    app.get_formatter()->label("SUBCOMMAND", "COMMAND");
    app.get_formatter()->label("REQUIRED", "(required)");
    app.set_help_flag("-h,--help", "show this help (of the command, after one)");
    app.footer(exitStatusText());
    // Global options may also follow the command.
    app.fallthrough();
    app.require_subcommand(0, 1);
    app.add_option("--root", o.root,
                   "folder holding hardware\\<folder>\\ and img\\ (default: current)")
        ->type_name("DIR");
    app.add_option("--folder", o.folder, "device folder under hardware\\ (default: VORN)")
        ->type_name("NAME");
    app.add_option("--language", o.language, "host language code page (default: 936)")
        ->type_name("N")
        ->check(range(0, INT_MAX));
    app.add_flag("--translate", o.translate, "translate messages even in code page 936")
        ->disable_flag_override();
    app.add_option("--translations", o.translations, "load this translation table")
        ->type_name("FILE");
    app.add_flag("--json", o.json, "print JSON on standard output")->disable_flag_override();
    app.add_flag("--version", o.version, "show the versions of this program and of the plug-in")
        ->disable_flag_override();
    for (const CommandEntry& entry : commandTable()) {
        CLI::App* command = app.add_subcommand(entry.name, entry.help);
        command->footer("The global options (vorn-host --help) apply too.\n\n" + exitStatusText());
        addCommandOptions(*command, entry, o, line.typeText, line.dataText);
        for (CLI::Option* option : command->get_options()) option->disable_flag_override();
    }
}

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
    return text;
}

bool isOptionWord(const std::string& word) { return word.rfind('-', 0) == 0; }

// Whether any command takes an option of that name.
bool someCommandTakes(CLI::App& app, const std::string& word) {
    const std::string name = word.substr(0, word.find('='));
    for (const CLI::App* command : app.get_subcommands({})) {
        for (const CLI::Option* option : command->get_options()) {
            if (option->check_name(name)) return true;
        }
    }
    return false;
}

// An option of a command written before the command: CLI11 sees neither
// where it belongs.
std::string misplacedOption(CLI::App& app, const std::vector<std::string>& args) {
    const auto command = std::find_if(args.begin(), args.end(), [&](const std::string& word) {
        const std::vector<CLI::App*> commands = app.get_subcommands({});
        return std::any_of(commands.begin(), commands.end(),
                           [&](const CLI::App* c) { return c->get_name() == word; });
    });
    for (auto word = args.begin(); word != command; ++word) {
        const std::string name = word->substr(0, word->find('='));
        if (isOptionWord(name) && app.get_option_no_throw(name) == nullptr &&
            someCommandTakes(app, name)) {
            return "'" + name + "' belongs after the command: " + kProgram + " " +
                   (command != args.end() ? *command : std::string("<command>")) + " " + name +
                   " ...";
        }
    }
    return {};
}

// CLI11's reason, said for this program where it knows better: words left
// over are an unknown command, an unknown option, an option given before
// its command, or one that the command does not take.
std::string usageReason(const CLI::ParseError& error, CLI::App& app,
                        const std::vector<std::string>& args) {
    if (std::string misplaced = misplacedOption(app, args); !misplaced.empty()) return misplaced;
    if (dynamic_cast<const CLI::ExtrasError*>(&error) == nullptr) return error.what();
    const std::vector<std::string> extras = app.remaining(true);
    const std::vector<CLI::App*> chosen = app.get_subcommands();
    if (extras.empty()) return error.what();
    const std::string& first = extras.front();
    if (!isOptionWord(first)) {
        if (chosen.empty()) return "unknown command '" + first + "'";
        return "'" + joined(extras) + "' does not apply to " + chosen.front()->get_name();
    }
    if (!someCommandTakes(app, first)) return "unknown option '" + first + "'";
    if (chosen.empty()) return "'" + joined(extras) + "' needs a command that takes it";
    const std::string& command = chosen.front()->get_name();
    return "'" + joined(extras) + "' does not apply to " + command;
}

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine parsed;
    Options& o = parsed.options;
    CommandLine line;
    defineCommandLine(line, o);
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        line.app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        o.help = true;
        parsed.help = line.app.help();
        return parsed;
    } catch (const CLI::ParseError& error) {
        parsed.error = usageReason(error, line.app, args);
        return parsed;
    } catch (const std::exception& error) {
        // Any other refusal of the words is a usage error too, never a crash.
        parsed.error = error.what();
        return parsed;
    }
    const std::vector<CLI::App*> chosen = line.app.get_subcommands();
    if (!chosen.empty()) o.command = chosen.front()->get_name();
    if (!line.typeText.empty()) o.cardType = cardTypeFromText(line.typeText);
    if (!line.dataText.empty()) o.data = parseBlockData(line.dataText).value_or(o.data);
    if (o.command.empty() && !o.version) parsed.error = "no command given";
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

#include "tools/vorn_host/program/command_options.h"

#include <climits>

#include "tools/vorn_host/commands/command.h"
#include "tools/vorn_host/program/option_checks.h"
#include "tools/vorn_host/translations/translation.h"

namespace vorn_host {

namespace {

constexpr int kLongestInterval = 3600 * 1000;

}  // namespace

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

}  // namespace vorn_host

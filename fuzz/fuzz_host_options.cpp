// Any bytes as vorn-host's command line (words split at zero bytes):
//  - a line that parses gives the same options again when they are written
//    back as "--name=value" words, the command, its options and arguments
//    (a replay's trace and command after "--");
//  - a parsed write always gets one whole block of 16 bytes and a block
//    number 0..255;
//  - the hex data of write (vorn_host::parseBlockData) is accepted exactly
//    when the reading made here accepts it (1 to 16 bytes as pairs of hex
//    digits) and is then the given bytes, then zeros.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/oracles.h"
#include "readers/trace_line/trace_line.h"
#include "tools/vorn_host/commands/command.h"
#include "tools/vorn_host/program/command_line.h"

using oracle::require;

namespace {

constexpr int kLastBlock = 255;
constexpr std::size_t kBlockBytes = 16;
constexpr int kDefaultRepeat = 1;
constexpr int kDefaultInterval = 1000;
constexpr std::size_t kExactDecimalSize = 1200;

// The list starts with one empty word and each zero byte opens another, so there is always one
// word more than there are zero bytes. Empty input gives a single empty word, and the bytes 'a', 0
// give "a" and "".
std::vector<std::string> words(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> result(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            result.emplace_back();
        } else {
            result.back() += static_cast<char>(data[i]);
        }
    }
    return result;
}

// Every double has a finite decimal expansion of at most 1074 fractional
// digits, so this text reads back as the same value.
std::string exactDecimal(double value) {
    std::vector<char> text(kExactDecimalSize);
    std::snprintf(text.data(), text.size(), "%.1074f", value);
    return text.data();
}

std::vector<std::string> writtenBack(const vorn_host::Options& o) {
    std::vector<std::string> line;
    // "--name=" with nothing after it takes the next word as its value, so
    // an empty value goes as a word of its own; "--name=value" keeps a value
    // that starts with '-' from reading as an option.
    const auto value = [&line](const char* name, const std::string& v) {
        if (v.empty()) {
            line.emplace_back(name);
            line.emplace_back();
        } else {
            line.push_back(std::string(name) + "=" + v);
        }
    };
    const auto flag = [&line](const char* name, bool on) {
        if (on) line.emplace_back(name);
    };
    if (!o.root.empty()) value("--root", o.root);
    value("--folder", o.folder);
    value("--language", std::to_string(o.language));
    flag("--translate", o.translate);
    if (!o.translations.empty()) value("--translations", o.translations);
    flag("--json", o.json);
    flag("--version", o.version);
    if (o.command.empty()) return line;
    line.push_back(o.command);
    const vorn_host::CommandEntry* command = vorn_host::findCommand(o.command);
    require(command != nullptr, "the parsed command exists");
    const unsigned bits = command->options;
    if ((bits & vorn_host::kTypeOption) != 0 && o.cardType) {
        value("--type", std::to_string(*o.cardType));
    }
    // --watch excludes --repeat: only values other than the defaults.
    if ((bits & vorn_host::kRepeatOptions) != 0) {
        if (o.repeat != kDefaultRepeat) value("--repeat", std::to_string(o.repeat));
        if (o.intervalMs != kDefaultInterval) value("--interval", std::to_string(o.intervalMs));
    }
    if ((bits & vorn_host::kWatchOption) != 0) flag("--watch", o.watch);
    if ((bits & vorn_host::kQuietOption) != 0) flag("--quiet", o.quiet);
    if ((bits & vorn_host::kPageOption) != 0 && !o.page.empty()) value("--page", o.page);
    if ((bits & vorn_host::kFixOptions) != 0) {
        flag("--fix", o.fix);
        flag("--write", o.writeFix);
    }
    if ((bits & vorn_host::kOutputOption) != 0 && !o.output.empty()) value("--output", o.output);
    if ((bits & vorn_host::kBlockArguments) != 0) {
        line.push_back(std::to_string(o.block));
        line.push_back(simulated::hexBytes(o.data.data(), o.data.size()));
    }
    if ((bits & vorn_host::kBaudOption) != 0 && !o.baud.empty()) value("--baud", o.baud);
    if ((bits & vorn_host::kReplayOptions) != 0) {
        if (!o.replayConfig.empty()) value("--config", o.replayConfig);
        value("--speed", exactDecimal(o.replaySpeed));
        // After "--" every word is positional, even one that starts with '-'.
        line.emplace_back("--");
        line.push_back(o.replayTrace);
        line.insert(line.end(), o.replayCommand.begin(), o.replayCommand.end());
    }
    if ((bits & vorn_host::kBeepArgument) != 0) line.push_back(std::to_string(o.beepLength));
    return line;
}

bool sameOptions(const vorn_host::Options& a, const vorn_host::Options& b) {
    return a.root == b.root && a.folder == b.folder && a.language == b.language &&
           a.translate == b.translate && a.translations == b.translations && a.json == b.json &&
           a.version == b.version && a.command == b.command && a.cardType == b.cardType &&
           a.repeat == b.repeat && a.intervalMs == b.intervalMs && a.quiet == b.quiet &&
           a.watch == b.watch && a.page == b.page && a.fix == b.fix && a.writeFix == b.writeFix &&
           a.output == b.output && a.block == b.block && a.data == b.data &&
           a.beepLength == b.beepLength && a.baud == b.baud && a.replayTrace == b.replayTrace &&
           a.replayConfig == b.replayConfig && a.replaySpeed == b.replaySpeed &&
           a.replayCommand == b.replayCommand;
}

// The position in the digit string is the value: 'B' is lowered to 'b', found at 11. Anything that
// is not a hex digit gives -1.
int hexDigit(char c) {
    const std::string digits = "0123456789abcdef";
    const char lower = (c >= 'A' && c <= 'F') ? static_cast<char>(c - 'A' + 'a') : c;
    const std::size_t at = digits.find(lower);
    return c != '\0' && at != std::string::npos ? static_cast<int>(at) : -1;
}

// For example "0aFF" gives 10 and 255, then 14 zeros. The length test comes first: an even length
// guarantees that word[i + 1] exists in the loop.
std::optional<std::vector<std::uint8_t>> bytesOf(const std::string& word) {
    if (word.empty() || word.size() % 2 != 0 || word.size() > 2 * kBlockBytes) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < word.size(); i += 2) {
        const int high = hexDigit(word[i]);
        const int low = hexDigit(word[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    // At most 16 bytes were read, so this only ever adds zeros and never cuts data.
    bytes.resize(kBlockBytes, 0);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> line = words(data, size);
    // Every word is tried as hex data, whatever its place in the line, so refusals are compared as
    // well as accepted blocks: both sides must be empty or hold equal bytes.
    for (const std::string& word : line) {
        require(vorn_host::parseBlockData(word) == bytesOf(word), "hex data as read here");
    }
    const vorn_host::ParsedCommandLine parsed = vorn_host::parseCommandLine(line);
    if (!parsed.error.empty() || parsed.options.help) return 0;
    if (parsed.options.command == "write") {
        require(parsed.options.data.size() == kBlockBytes, "a write gets one block of 16 bytes");
        require(parsed.options.block >= 0 && parsed.options.block <= kLastBlock,
                "a write's block is 0..255");
    }
    const vorn_host::ParsedCommandLine again =
        vorn_host::parseCommandLine(writtenBack(parsed.options));
    // The error is checked before the options, so a line that no longer parses is reported as that
    // and not as a difference in some field.
    require(again.error.empty(), "options written back parse");
    require(sameOptions(parsed.options, again.options), "options written back read the same");
    return 0;
}

// Any bytes as vorn-host's command line (words split at zero bytes):
//  - a line that parses gives the same options again when they are written
//    back as "--name=value" words, the command and its words;
//  - for the write command, the block and the data are accepted exactly
//    when the reading made here accepts them (block 0..255, 1 to 16 bytes
//    as hex digits), and the data is always one whole block of 16 bytes:
//    the given bytes, then zeros.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/oracles.h"
#include "tools/vorn_host/commands.h"
#include "tools/vorn_host/options.h"

using oracle::require;

namespace {

constexpr std::size_t kBlockBytes = 16;
constexpr long long kLastBlock = 255;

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

std::vector<std::string> writtenBack(const vorn_host::Options& o) {
    std::vector<std::string> line;
    const auto value = [&line](const char* name, const std::string& v) {
        line.push_back(std::string(name) + "=" + v);
    };
    const auto flag = [&line](const char* name, bool on) {
        if (on) line.emplace_back(name);
    };
    if (!o.root.empty()) value("--root", o.root);
    value("--folder", o.folder);
    value("--language", std::to_string(o.language));
    flag("--translate", o.translate);
    if (!o.translations.empty()) value("--translations", o.translations);
    if (o.cardType) value("--type", std::to_string(*o.cardType));
    value("--repeat", std::to_string(o.repeat));
    value("--interval", std::to_string(o.intervalMs));
    flag("--quiet", o.quiet);
    flag("--json", o.json);
    flag("--help", o.help);
    if (!o.command.empty()) line.push_back(o.command);
    line.insert(line.end(), o.arguments.begin(), o.arguments.end());
    return line;
}

bool sameOptions(const vorn_host::Options& a, const vorn_host::Options& b) {
    return a.root == b.root && a.folder == b.folder && a.language == b.language &&
           a.translate == b.translate && a.translations == b.translations && a.json == b.json &&
           a.help == b.help && a.cardType == b.cardType && a.repeat == b.repeat &&
           a.intervalMs == b.intervalMs && a.quiet == b.quiet && a.command == b.command &&
           a.arguments == b.arguments;
}

// A block number: an optional "-" and decimal digits, 0..255 by value.
std::optional<int> blockOf(const std::string& word) {
    const std::size_t first = !word.empty() && word[0] == '-' ? 1 : 0;
    if (first == word.size()) return std::nullopt;
    long long value = 0;
    for (std::size_t i = first; i < word.size(); ++i) {
        if (word[i] < '0' || word[i] > '9') return std::nullopt;
        value = value * 10 + (word[i] - '0');
        if (value > kLastBlock) return std::nullopt;
    }
    if (first == 1 && value != 0) return std::nullopt;  // "-0" is 0
    return static_cast<int>(value);
}

int hexDigit(char c) {
    const std::string digits = "0123456789abcdef";
    const char lower = (c >= 'A' && c <= 'F') ? static_cast<char>(c - 'A' + 'a') : c;
    const std::size_t at = digits.find(lower);
    return c != '\0' && at != std::string::npos ? static_cast<int>(at) : -1;
}

std::optional<std::vector<std::uint8_t>> bytesOf(const std::string& word) {
    if (word.empty() || word.size() % 2 != 0 || word.size() > 2 * kBlockBytes) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < word.size(); i += 2) {
        const int high = hexDigit(word[i]);
        const int low = hexDigit(word[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    bytes.resize(kBlockBytes, 0);
    return bytes;
}

void checkWrite(const vorn_host::Options& options) {
    const vorn_host::CommandEntry* write = vorn_host::findCommand("write");
    require(write != nullptr, "a write command");
    vorn_host::CommandArguments arguments;
    const bool accepted = write->parse(options, arguments).empty();
    const bool twoWords = options.arguments.size() == 2;
    const std::optional<int> block = twoWords ? blockOf(options.arguments[0]) : std::nullopt;
    const std::optional<std::vector<std::uint8_t>> bytes =
        twoWords ? bytesOf(options.arguments[1]) : std::nullopt;
    require(accepted == (block && bytes), "write's words accepted as read here");
    if (!accepted) return;
    require(arguments.block == *block, "the block as read here");
    require(arguments.data.size() == kBlockBytes, "a write gets one block of 16 bytes");
    require(arguments.data == *bytes, "the data as read here, zero-filled");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const vorn_host::ParsedCommandLine parsed = vorn_host::parseCommandLine(words(data, size));
    if (!parsed.error.empty()) return 0;
    const vorn_host::ParsedCommandLine again =
        vorn_host::parseCommandLine(writtenBack(parsed.options));
    require(again.error.empty(), "options written back parse");
    require(sameOptions(parsed.options, again.options), "options written back read the same");
    if (parsed.options.command == "write") checkWrite(parsed.options);
    return 0;
}

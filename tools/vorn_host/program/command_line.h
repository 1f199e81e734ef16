// Reading vorn-host's words (CLI11): the global options here, each command's
// own from the bits of its row in the command table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/vorn_host/commands/options.h"

namespace vorn_host {

// The option that chooses the language of the texts (zh or en).
constexpr const char* kLanguageOption = "--lang";

struct ParsedCommandLine {
    Options options;
    std::string error;  // empty when the line was understood
    // With an error: the command whose help to point to; empty: the program's.
    std::string errorCommand;
    std::string help;  // the help text to print when options.help is set
};

// Pure: reads nothing but the words, prints nothing.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args);

// The data of write: 1 to 16 bytes as pairs of hex digits, zero-filled to
// one block of 16; nullopt for anything else.
std::optional<std::vector<std::uint8_t>> parseBlockData(const std::string& hex);

}  // namespace vorn_host

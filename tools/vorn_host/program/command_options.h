// Each command's own options and arguments, from the option bits of its row
// in the command table.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "tools/vorn_host/commands/options.h"

namespace vorn_host {

struct CommandEntry;

// typeText and dataText take --type's and write's data words as given.
void addCommandOptions(CLI::App& command, const CommandEntry& entry, Options& o,
                       std::string& typeText, std::string& dataText);

}  // namespace vorn_host

// The commands of vorn-host: one table of name, argument parser, handler
// and help.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/hardware.h"
#include "tools/vorn_host/exit_codes.h"
#include "tools/vorn_host/options.h"
#include "tools/vorn_host/output.h"

namespace vorn_host {

// The command's words, checked before the reader is brought up.
struct CommandArguments {
    int block = 0;
    std::vector<std::uint8_t> data;  // one whole block
    int beepLength = 0;
};

// An initialised reader and what the command needs around it.
struct Session {
    IHardware& device;
    const Options& options;
    const CommandArguments& arguments;
    Output& output;
};

struct CommandEntry {
    const char* name;
    const char* usage;  // the words after the name
    const char* help;
    // An empty answer when the words fit the command, else the reason.
    std::string (*parse)(const Options& options, CommandArguments& arguments);
    ExitCode (*run)(Session& session);
};

const std::vector<CommandEntry>& commandTable();
const CommandEntry* findCommand(const std::string& name);

}  // namespace vorn_host

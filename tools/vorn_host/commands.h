// The commands of vorn-host: one table of name, help, the options that apply
// and the handler.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "host/hardware.h"
#include "tools/vorn_host/exit_codes.h"
#include "tools/vorn_host/options.h"
#include "tools/vorn_host/output.h"

namespace vorn_host {

// What the command needs around it.
struct Session {
    IHardware* device;  // the initialised reader; null for a command without one
    const Options& options;
    Output& output;
    Observations& observed;
    bool progress;  // standard error is a terminal: show the progress of --repeat
};

// The options and arguments a command takes, beside the global ones.
enum CommandOption : unsigned {
    kTypeOption = 1u << 0,      // --type, required
    kRepeatOptions = 1u << 1,   // --repeat, --interval
    kWatchOption = 1u << 2,     // --watch
    kQuietOption = 1u << 3,     // --quiet
    kBlockArguments = 1u << 4,  // <block> <hex data>
    kBeepArgument = 1u << 5,    // <length>
};

struct CommandEntry {
    const char* name;
    const char* help;
    unsigned options;  // CommandOption bits
    bool needsReader;  // brought up before run, terminated after
    ExitCode (*run)(Session& session);
};

const std::vector<CommandEntry>& commandTable();
const CommandEntry* findCommand(const std::string& name);

}  // namespace vorn_host

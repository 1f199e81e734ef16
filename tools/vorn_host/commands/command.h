// The commands of vorn-host: what a command is, and the one table of them
// (table.cpp). Each command is one file of this folder with one run
// function declared below (read and poll share the card_*.cpp files, which
// card_read_parts.h joins); no command includes another's file.
//
// Adding a command:
//  1. write commands/<name>.cpp with ExitCode run<Name>(Session&), declared
//     below;
//  2. add its row to the table in table.cpp: name, help, the option bits it
//     takes, whether it needs the reader brought up;
//  3. a new option: a bit below, a field of Options (options.h) and its
//     definition in program/command_options.cpp;
//  4. what it prints: a result in output/results.h and a method in
//     output/printer.h, which every printer then must write;
//  5. its exit codes from exit_codes.h; its cases in tests/tools.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/hardware.h"
#include "platform/serial_ports.h"
#include "tools/vorn_host/commands/exit_codes.h"
#include "tools/vorn_host/commands/options.h"
#include "tools/vorn_host/host/reader_presence.h"
#include "tools/vorn_host/output/printer.h"
#include "tools/vorn_host/output/results.h"

namespace vorn_host {

// What the command needs around it.
struct Session {
    IHardware* device;  // the initialised reader; null for a command without one
    const Options& options;
    Printer& output;
    Observations& observed;
    bool progress;  // standard error is a terminal: show the progress of --repeat
    // Whether a COM port is in the system's list of serial ports (--watch).
    ReaderPresence::Listed serialPortListed = platform::serialPortListed;
    // The whole program on other words, with this run's streams, for a
    // command that runs another (replay); returns its exit status.
    std::function<int(const std::vector<std::string>& words)> runProgram = {};
};

// The options and arguments a command takes, beside the global ones.
enum CommandOption : unsigned {
    kTypeOption = 1u << 0,      // --type, required
    kRepeatOptions = 1u << 1,   // --repeat, --interval
    kWatchOption = 1u << 2,     // --watch
    kQuietOption = 1u << 3,     // --quiet
    kBlockArguments = 1u << 4,  // <block> <hex data>
    kBeepArgument = 1u << 5,    // <length>
    kPageOption = 1u << 6,      // --page FILE.html
    kFixOptions = 1u << 7,      // --fix, --write
    kOutputOption = 1u << 8,    // --output FILE
    kBaudOption = 1u << 9,      // --baud N|all
    kReplayOptions = 1u << 10,  // <trace>, --config, --speed, -- <command>
};

struct CommandEntry {
    const char* name;
    const char* help;  // English, translated when shown; {1} is the maker's library
    unsigned options;  // CommandOption bits
    bool needsReader;  // brought up before run, terminated after
    ExitCode (*run)(Session& session);
    std::vector<const char*> examples;  // command lines, shown as they are
    std::vector<ExitCode> exits;        // the statuses it ends with
};

const std::vector<CommandEntry>& commandTable();
const CommandEntry* findCommand(const std::string& name);

// One per file of this folder.
ExitCode runInfo(Session& session);     // info.cpp
ExitCode runRead(Session& session);     // card_read.cpp
ExitCode runPoll(Session& session);     // card_read.cpp
ExitCode runWrite(Session& session);    // write.cpp
ExitCode runBeep(Session& session);     // beep.cpp
ExitCode runDoctor(Session& session);   // doctor.cpp
ExitCode runPorts(Session& session);    // ports.cpp
ExitCode runBundle(Session& session);   // bundle.cpp
ExitCode runReplay(Session& session);   // replay.cpp
ExitCode runVersion(Session& session);  // version.cpp: --version, not a row of the table

}  // namespace vorn_host

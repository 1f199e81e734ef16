// vorn-host --help: built from the command, option and exit code tables.
#include <iomanip>

#include "tools/vorn_host/commands.h"
#include "tools/vorn_host/exit_codes.h"
#include "tools/vorn_host/host_program.h"
#include "tools/vorn_host/options.h"

namespace vorn_host {

namespace {
// The width is a minimum, not a limit: a longer left text is printed whole and pushes its help to
// the right. With the indent of 2 and the space between, the help normally starts after 31
// characters.
constexpr int kWideColumn = 28;
constexpr int kNarrowColumn = 4;

// setw holds for the next output only, so it is given anew for each row and does not touch the
// right text; std::left stays set on the stream afterwards.
void printRow(std::ostream& out, int column, const std::string& left, const std::string& right) {
    out << "  " << std::left << std::setw(column) << left << " " << right << "\n";
}
}  // namespace

void printHelp(std::ostream& out) {
    out << "usage: vorn-host [options] <command> [arguments]\n"
           "Loads hardware_VORN beside this program as the host does, initialises the\n"
           "reader of hardware\\<folder>\\ under the root folder, runs one command and\n"
           "terminates the reader.\n\ncommands:\n";
    for (const CommandEntry& command : commandTable()) {
        printRow(out, kWideColumn, std::string(command.name) + " " + command.usage, command.help);
    }
    out << "\noptions:\n";
    for (const OptionEntry& option : optionTable()) {
        std::string left = option.name;
        // valueName is null for an option that takes no value, and then the name stands alone.
        if (option.valueName != nullptr) left += std::string(" ") + option.valueName;
        printRow(out, kWideColumn, left, option.help);
    }
    out << "\nexit status:\n";
    for (const ExitCodeInfo& info : kExitCodes) {
        // The number shown comes from toStatus, not from the enum's own value.
        printRow(out, kNarrowColumn, std::to_string(toStatus(info.code)), info.meaning);
    }
}

}  // namespace vorn_host

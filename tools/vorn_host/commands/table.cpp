// The one table of commands: a new command is one row here.
#include "tools/vorn_host/commands/command.h"
#include "tools/vorn_host/host/site.h"

namespace vorn_host {

const std::vector<CommandEntry>& commandTable() {
    static const std::vector<CommandEntry> table = {
        {"info", "reader type, card types and enabled functions", 0, true, runInfo},
        {"read", "typed read (readCard): number or identity card",
         kTypeOption | kRepeatOptions | kWatchOption | kQuietOption | kPageOption, true, runRead},
        {"poll", "IC read of the card number (read with block -1)",
         kRepeatOptions | kWatchOption | kPageOption, true, runPoll},
        {"write", "write one block (up to 16 bytes, zero-filled)", kBlockArguments, true, runWrite},
        {"beep", "beep; length in the host's units (e.g. 300)", kBeepArgument, true, runBeep},
        {"doctor",
         std::string("check the site without a card: folders, settings, ") + kVendorLibrary +
             ", a port",
         kFixOptions, false, runDoctor},
        {"ports",
         std::string("try ") + kVendorLibrary + " on every port of the search: which one answers",
         0, false, runPorts},
        {"bundle",
         "write one support file: doctor, ports, versions, config.ini, the logs, the folders "
         "(no card data)",
         kOutputOption, false, runBundle},
    };
    return table;
}

const CommandEntry* findCommand(const std::string& name) {
    for (const CommandEntry& entry : commandTable()) {
        if (name == entry.name) return &entry;
    }
    return nullptr;
}

}  // namespace vorn_host

// The one table of commands: a new command is one row here.
#include "tools/vorn_host/commands/command.h"
#include "tools/vorn_host/host/site.h"
#include "tools/vorn_host/translations/translation.h"

namespace vorn_host {

const std::vector<CommandEntry>& commandTable() {
    using E = ExitCode;
    static const std::vector<CommandEntry> table = {
        {"info",
         N_("reader type, card types and enabled functions"),
         0,
         true,
         runInfo,
         {"vorn-host --root D:\\host info"},
         {E::Ok, E::InitFailed, E::Usage, E::Interrupted}},
        {"read",
         N_("typed read (readCard): number or identity card"),
         kTypeOption | kRepeatOptions | kWatchOption | kQuietOption | kPageOption,
         true,
         runRead,
         {"vorn-host --root D:\\host read --type id",
          "vorn-host read --type em --repeat 10 --interval 500",
          "vorn-host --json read --type mifare --watch"},
         {E::Ok, E::NoCard, E::InitFailed, E::Usage, E::Interrupted}},
        {"poll",
         N_("IC read of the card number (read with block -1)"),
         kRepeatOptions | kWatchOption | kPageOption,
         true,
         runPoll,
         {"vorn-host poll", "vorn-host poll --watch --interval 300"},
         {E::Ok, E::NoCard, E::InitFailed, E::Usage, E::Interrupted}},
        {"write",
         N_("write one block (up to 16 bytes, zero-filled)"),
         kBlockArguments,
         true,
         runWrite,
         {"vorn-host write 4 00112233445566778899AABBCCDDEEFF", "vorn-host write 8 CAFE"},
         {E::Ok, E::NoCard, E::InitFailed, E::Usage, E::Interrupted}},
        {"beep",
         N_("beep; length in the host's units (e.g. 300)"),
         kBeepArgument,
         true,
         runBeep,
         {"vorn-host beep 300"},
         {E::Ok, E::InitFailed, E::Usage, E::Interrupted}},
        {"doctor",
         N_("check the site without a card: folders, settings, {1}, a port"),
         kFixOptions,
         false,
         runDoctor,
         {"vorn-host --root D:\\host doctor", "vorn-host --root D:\\host doctor --fix",
          "vorn-host --root D:\\host --lang en doctor",
          "vorn-host --root D:\\host --json doctor > doctor.json"},
         {E::Ok, E::InitFailed, E::Usage, E::Interrupted}},
        {"ports",
         N_("try {1} on every port of the search: which one answers"),
         kBaudOption,
         false,
         runPorts,
         {"vorn-host --root D:\\host ports", "vorn-host --root D:\\host ports --baud 9600",
          "vorn-host --root D:\\host ports --baud all"},
         {E::Ok, E::InitFailed, E::Usage, E::Interrupted}},
        {"bundle",
         N_("write one support file: doctor, ports, versions, config.ini, the logs, the folders "
            "(no card data)"),
         kOutputOption,
         false,
         runBundle,
         {"vorn-host --root D:\\host bundle",
          "vorn-host --root D:\\host bundle --output support.html"},
         {E::Ok, E::InitFailed, E::Usage, E::Interrupted}},
        {"replay",
         N_("run a command on the simulated reader playing a site's trace.log: the same path, "
            "or the first call that differs"),
         kReplayOptions,
         false,
         runReplay,
         {"vorn-host --root D:\\host replay trace.log -- read --type id",
          "vorn-host replay trace.log --config config.ini --speed 0 -- poll --watch",
          "vorn-host --json replay trace.log -- doctor"},
         {E::Ok, E::NoCard, E::InitFailed, E::Diverged, E::Usage, E::Interrupted}},
    };
    return table;
}

// Walks the rows in order and compares the whole name, case included: "read" finds its row, "Read"
// and "rea" do not.
const CommandEntry* findCommand(const std::string& name) {
    for (const CommandEntry& entry : commandTable()) {
        // The entry is bound by reference, so the address returned is that of the row in the
        // table; with a copy it would dangle as soon as the loop ended.
        if (name == entry.name) return &entry;
    }
    // Null means no such row, and a caller has to test for it. The name "version" ends here too,
    // as runVersion has no row.
    return nullptr;
}

}  // namespace vorn_host

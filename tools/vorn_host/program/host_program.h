// vorn-host as a function: the whole program, from the command line to the
// exit status, writing to the given streams. main() only forwards to it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/serial_ports.h"
#include "tools/vorn_host/host/reader_presence.h"

namespace vorn_host {

struct Streams {
    std::ostream& out;
    std::ostream& err;
    bool errIsTerminal = false;  // progress of --repeat goes there
    // The user's language as the system names it (platform::userLanguage):
    // the texts are Chinese for a Chinese one unless --lang says otherwise.
    std::string userLanguage = {};
    // Where --json goes, when not to out: on Windows, text to a pipe is in
    // the console's code page, JSON in UTF-8 (platform::dataOutput).
    std::ostream* data = nullptr;
    // The system's list of serial ports, which tells a watch that the
    // reader's COM port is gone.
    ReaderPresence::Listed serialPortListed = platform::serialPortListed;
};

// args are the words after the program name. Interrupts are expected to be
// caught already (platform::catchInterrupts); one pending when the run
// starts is forgotten.
int runHostProgram(const std::vector<std::string>& args, const Streams& streams);
int runHostProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vorn_host

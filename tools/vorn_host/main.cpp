// vorn-host: the reference host program of hardware_VORN.
#include <string>
#include <vector>

#include "platform/console.h"
#include "tools/vorn_host/program/host_program.h"

int main(int argc, char** argv) {
    // Ctrl-C and SIGTERM close the reader before the program ends.
    platform::catchInterrupts();
    // The host journal stays on: the program learns the host's file moves
    // from it, and each try of a read starts it afresh, so it stays small.
    const std::vector<std::string> args(argv + 1, argv + argc);
    // UTF-8 to a pipe or a file; a Windows console gets it as wide characters.
    return vorn_host::runHostProgram(
        args, vorn_host::Streams{platform::textOutput(), platform::textError(),
                                 platform::standardErrorIsTerminal()});
}

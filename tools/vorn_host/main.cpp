// vorn-host: the reference host program of hardware_VORN.
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/user_language.h"
#include "tools/vorn_host/program/host_program.h"
#include "tools/vorn_host/translations/translation.h"

int main(int argc, char** argv) {
    // Ctrl-C and SIGTERM close the reader before the program ends.
    platform::catchInterrupts();
    // The host journal stays on: the program learns the host's file moves
    // from it, and each try of a read starts it afresh, so it stays small.
    std::vector<std::string> args(argv + 1, argv + argc);
    // A double-click opens a window that closes when the program ends: show
    // the help, and keep it until a key is pressed.
    const bool ownWindow = args.empty() && platform::consoleOfItsOwn();
    if (ownWindow) args.push_back("--help");
    // UTF-8 to a pipe or a file; a Windows console gets it as wide characters.
    const int status = vorn_host::runHostProgram(
        args, vorn_host::Streams{platform::textOutput(), platform::textError(),
                                 platform::standardErrorIsTerminal(), platform::userLanguage(),
                                 &platform::dataOutput()});
    if (ownWindow) {
        platform::textOutput() << vorn_host::tr("Press a key to close this window.") << std::endl;
        platform::waitForKey();
    }
    return status;
}

// vorn-host beep.
#include "tools/vorn_host/commands/command.h"

namespace vorn_host {

// Passes the length option to the reader's beep and prints the result, which leaves the exit code
// Ok.
ExitCode runBeep(Session& s) {
    BeepDone beep;
    beep.length = s.options.beepLength;
    beep.result = s.device->beep(beep.length);
    s.output.beep(beep);
    return ExitCode::Ok;
}

}  // namespace vorn_host

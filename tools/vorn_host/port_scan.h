// vorn-host ports: the site's ThirdInOne.dll asked on every port of the
// reader's search, in its order, at the configured baud; each port that
// answers is closed again at once.
#pragma once

#include <string>

#include "tools/vorn_host/commands.h"

namespace vorn_host {

ExitCode runPorts(Session& session);

// "USB port 3 (1003)", "COM5", or "port 0" outside both ranges.
std::string portName(int port);

}  // namespace vorn_host

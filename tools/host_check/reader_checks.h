// The checks of the host check, in the order a host uses the reader: load,
// find, initialise, read each card type, the small queries, terminate,
// initialise again and unload while initialised.
#pragma once

#include <string>

#include "tools/host_check/check_report.h"
#include "tools/host_check/scratch_site.h"

namespace host_check {

// Runs every check against the plug-in at pluginPath, in the current
// folder, which holds the device folder deviceFolder with the simulated
// reader and cards.
void runReaderChecks(Report& report, const std::string& pluginPath, const std::string& deviceFolder,
                     const TestCards& cards);

}  // namespace host_check

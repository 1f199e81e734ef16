// What the soak program and the benchmarks share: the suites' host folder
// with the simulated reader installed and no card on it, and the plug-in
// loaded from beside the program the way a host loads it.
#pragma once

#include "device_workspace.h"
#include "loaded_plugin.h"

namespace vorn_bench {

class HostFolder : public vorn_test::DeviceWorkspace {
  public:
    HostFolder() {
        installReader();
        writeConfig("");
        writeScenario("");
    }
};

using vorn_test::LoadedPlugin;

}  // namespace vorn_bench

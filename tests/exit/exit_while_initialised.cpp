// A host that initialises the reader and then returns from main without
// terminating it, as many hosts do. "run <folder>" is that host; "check
// <folder>" looks at what it left behind. The simulated reader ends the
// process with its own exit code when it is called after its teardown, so a
// run that exits 0 made no such call.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "device_workspace.h"
#include "loaded_plugin.h"

namespace {

constexpr int kUsage = 64;
constexpr int kFailed = 1;

// Neither is destroyed: the host just ends, with the plug-in loaded.
vorn_test::DeviceWorkspace* workspace = nullptr;
vorn_test::LoadedPlugin* plugin = nullptr;

int run(const std::filesystem::path& root) {
    workspace = new vorn_test::DeviceWorkspace("VORN", root);
    workspace->installReader();
    workspace->writeScenario("port = 1001\n");
    plugin = new vorn_test::LoadedPlugin("VORN");
    if (!plugin->loaded() || !plugin->device().initialize()) {
        std::fprintf(stderr, "the reader did not initialise\n");
        return kFailed;
    }
    return 0;
}

bool hasLineStartingWith(const std::vector<std::string>& lines, const std::string& prefix) {
    for (const std::string& line : lines) {
        if (line.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

int check(const std::filesystem::path& root) {
    const std::vector<std::string> trace =
        vorn_test::readTraceLines(root / "hardware" / "VORN" / "trace.log");
    if (!hasLineStartingWith(trace, "VRN_Init(1001,115200) = 1")) {
        std::fprintf(stderr, "the run did not open the reader\n");
        return kFailed;
    }
    // At exit the port is left to the system; nothing reached the library.
    if (hasLineStartingWith(trace, "VRN_Close")) {
        std::fprintf(stderr, "VRN_Close was called while the process ended\n");
        return kFailed;
    }
    std::printf("exit left the reader alone: %zu trace lines\n", trace.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return kUsage;
    const std::string mode = argv[1];
    const std::filesystem::path root = argv[2];
    if (mode == "run") return run(root);
    if (mode == "check") return check(root);
    return kUsage;
}

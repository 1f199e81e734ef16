#include "plugin_fixture.h"

namespace vorn_test {

PluginTest::PluginTest(std::string folder) : workspace(std::move(folder)) {
    workspace.installReader();
    workspace.writeScenario("port = 1001\n");
    workspace.writeConfig("");
}

PluginTest::~PluginTest() { plugin_.reset(); }

LoadedPlugin& PluginTest::plugin() {
    if (!plugin_) {
        plugin_ = std::make_unique<LoadedPlugin>(workspace.folder());
        if (!plugin_->loaded()) ADD_FAILURE() << plugin_->error();
    }
    return *plugin_;
}

bool PluginTest::initializeAndClear() {
    const bool initialized = device().initialize();
    clearRecords();
    return initialized;
}

void PluginTest::start(const std::string& config, const std::string& cards) {
    workspace.writeConfig(config);
    workspace.writeScenario("port = 1001\n" + cards);
    ASSERT_TRUE(initializeAndClear());
}

void PluginTest::clearRecords() {
    host_seam::clearJournal();
    workspace.clearTrace();
    sleeps.sleeps.clear();
    events.events.clear();
}

std::vector<std::string> linesStartingWith(const std::vector<std::string>& lines,
                                           const std::string& prefix) {
    std::vector<std::string> matching;
    for (const std::string& line : lines) {
        if (line.compare(0, prefix.size(), prefix) == 0) matching.push_back(line);
    }
    return matching;
}

std::vector<std::string> PluginTest::callsStartingWith(const std::string& prefix) const {
    return linesStartingWith(hostCalls(), prefix);
}

}  // namespace vorn_test

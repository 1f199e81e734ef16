#include "plugin_fixture.h"

namespace vorn_test {

const char* const kIdentityScenario =
    "id.name = 张三\n"
    "id.sex = 男\n"
    "id.nation = 汉\n"
    "id.birth = 19491231\n"
    "id.address = 北京市东城区景山前街4号\n"
    "id.number = 11010519491231002X\n"
    "id.authority = 北京市公安局东城分局\n"
    "id.validity = 20100101-20300101\n";

PluginTest::PluginTest() {
    workspace.installReader();
    workspace.writeScenario("port = 1001\n");
    workspace.writeConfig("");
}

PluginTest::~PluginTest() { plugin_.reset(); }

LoadedPlugin& PluginTest::plugin() {
    if (!plugin_) plugin_ = std::make_unique<LoadedPlugin>(workspace.folder());
    return *plugin_;
}

bool PluginTest::initializeAndClear() {
    const bool initialized = device().initialize();
    clearRecords();
    return initialized;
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

// The reader's beep: the switch, read once, and the conversion of lengths.
#include <gtest/gtest.h>

#include "plugin_fixture.h"

namespace vorn_test {
namespace {

using BeepTest = PluginTest;

// Checks how a beep length becomes a call into the reader library, and when no call is made at
// all. The library's calls are read from the workspace's trace, while reads of the switch show up
// among the recorded host calls. Because the switch is read once and kept, the configuration has
// to be written before the first beep of a test.
std::vector<std::string> beepCalls(const std::vector<std::string>& trace) {
    return linesStartingWith(trace, "VRN_Beep2(");
}

TEST_F(BeepTest, LengthIsDividedBy100AndCappedAt255) {
    ASSERT_TRUE(initializeAndClear());
    // Integer division drops the rest: 99 gives 0, 25599 gives 255. 25600 would give 256 and is
    // held at 255. A length of 99 still reaches the library, with 0.
    const std::pair<int, int> cases[] = {{99, 0},      {100, 1},     {500, 5},
                                         {25599, 255}, {25600, 255}, {1 << 30, 255}};
    for (const auto& c : cases) {
        // The comparison below is with the whole list of beep lines, so lines of the previous case
        // must be gone.
        workspace.clearTrace();
        EXPECT_EQ(device().beep(c.first), 0);
        EXPECT_EQ(beepCalls(workspace.trace()),
                  (std::vector<std::string>{"VRN_Beep2(" + std::to_string(c.second) + ") = 1"}))
            << "beep(" << c.first << ")";
    }
}

TEST_F(BeepTest, NonPositiveLengthsSoundNothingButStillReadTheSwitch) {
    ASSERT_TRUE(initializeAndClear());
    // Unlike 99 above, which makes a call with 0, lengths of 0 and below return before any library
    // call.
    EXPECT_EQ(ic().beep(0), 0);
    EXPECT_EQ(ic().beep(-5), 0);
    EXPECT_TRUE(workspace.trace().empty());
    // Comparing the full list shows a single read for two beeps, with 1 as the default handed to
    // the host.
    EXPECT_EQ(callsStartingWith("kelGetPrivateProfileInt(Config,beep-enabled"),
              (std::vector<std::string>{"kelGetPrivateProfileInt(Config,beep-enabled,1)=1"}));
}

// The switch's file is the one the host names for the folder that the
// device itself gives, asked of the device.
TEST_F(BeepTest, SwitchIsReadFromTheFileOfTheDevicesOwnFolder) {
    ASSERT_TRUE(initializeAndClear());
    device().beep(100);
    std::vector<std::string> asked;
    for (const std::string& call : hostCalls()) {
        if (call == "getDeviceDir" || call.rfind("getDevConfigFile(", 0) == 0 ||
            call.rfind("kelGetPrivateProfileInt(", 0) == 0) {
            asked.push_back(call);
        }
    }
    EXPECT_EQ(asked,
              (std::vector<std::string>{"getDeviceDir", "getDevConfigFile(VORN)",
                                        "kelGetPrivateProfileInt(Config,beep-enabled,1)=1"}));
}

TEST_F(BeepTest, SwitchOffSilencesEveryLengthAndIsReadOncePerLoad) {
    workspace.writeConfig("[Config]\nbeep-enabled=0\n");
    ASSERT_TRUE(initializeAndClear());
    for (int n : {1, 100, 500, 30000}) EXPECT_EQ(device().beep(n), 0);
    EXPECT_TRUE(workspace.trace().empty());

    // A change of the file applies to a new process, not to this load.
    workspace.writeConfig("[Config]\nbeep-enabled=1\n");
    // With the switch on, 500 would have produced a call with 5; the empty trace shows that the
    // old value still holds.
    device().beep(500);
    EXPECT_TRUE(workspace.trace().empty());
    EXPECT_EQ(callsStartingWith("kelGetPrivateProfileInt(Config,beep-enabled").size(), 1u);
}

TEST_F(BeepTest, NotInitialisedSoundsNothing) {
    EXPECT_EQ(device().beep(500), 0);
    // No port the search tries is 9999, so initialisation fails and the beep after it runs without
    // an open reader.
    workspace.writeScenario("port = 9999\n");
    EXPECT_FALSE(device().initialize());
    EXPECT_EQ(device().beep(500), 0);
    // The failed search leaves its own lines in the trace, so only the beep lines are checked for
    // emptiness.
    EXPECT_TRUE(beepCalls(workspace.trace()).empty());
}

}  // namespace
}  // namespace vorn_test

// Initialisation and termination: binding the reader library, the port
// search, the claims in the device manager (never given back) and the
// release of everything else.
#include <gtest/gtest.h>

#include <stdexcept>

#include "expected_texts.h"
#include "hardware_vorn/connection/vendor_api.h"
#include "platform/tooling.h"
#include "plugin_fixture.h"
#include "vendor/vrn_api.h"

namespace vorn_test {
namespace {

// Where the plug-in loads the reader library of the workspace's device from.
std::string readerPath(const DeviceWorkspace& workspace) {
    // Tests pass this path to platform::isLibraryLoaded to see whether the plug-in still holds the
    // library.
    return vorn::vendorLibraryPath(workspace.folder());
}

// Leaves out closes and other library calls, so a test can compare just the ports tried, in order.
std::vector<std::string> initCalls(const std::vector<std::string>& trace) {
    return linesStartingWith(trace, "VRN_Init(");
}

std::vector<std::string> portRegistryCalls(const std::vector<std::string>& calls) {
    std::vector<std::string> registry;
    for (const std::string& line : calls) {
        // Searching inside the line instead of at its start catches both the lookups (isComUsed,
        // isUsbUsed) and the claims (setComUsed, setUsbUsed).
        if (line.find("ComUsed(") != std::string::npos ||
            line.find("UsbUsed(") != std::string::npos) {
            registry.push_back(line);
        }
    }
    return registry;
}

std::string initLine(int port, int baud, bool answered) {
    return "VRN_Init(" + std::to_string(port) + "," + std::to_string(baud) +
           ") = " + (answered ? "1" : "0");
}

// Init lines for the ports in order; only the last one answers when
// answeredLast is set.
std::vector<std::string> initLines(const std::vector<int>& ports, bool answeredLast,
                                   int baud = 115200) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < ports.size(); ++i) {
        // For the ports 3 and 5 with answeredLast set, this gives "VRN_Init(3,115200) = 0" and
        // then "VRN_Init(5,115200) = 1".
        lines.push_back(initLine(ports[i], baud, answeredLast && i + 1 == ports.size()));
    }
    return lines;
}

std::vector<int> range(int first, int last) {
    std::vector<int> ports;
    // Both ends are included: 1001 to 1016 gives sixteen ports.
    for (int p = first; p <= last; ++p) ports.push_back(p);
    return ports;
}

// The first list is taken by value, so appending to it leaves shared lists such as kAllUsb
// unchanged.
std::vector<int> concat(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

using ConnectionTest = PluginTest;

// --- binding -------------------------------------------------------------

TEST_F(ConnectionTest, MissingLibraryShowsMessage43AndTriesNoPort) {
    workspace.removeReader();
    EXPECT_FALSE(device().initialize());

    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, kText43);
    EXPECT_EQ(shown[0].flags, 64u);
    EXPECT_EQ(shown[0].third, 0u);
    // Binding comes before the port search, so a failed binding must not even ask which ports are
    // in use.
    EXPECT_TRUE(portRegistryCalls(hostCalls()).empty());
    EXPECT_FALSE(device().isInitialized());
}

class MissingEntryTest : public PluginTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MissingEntryTest, LibraryWithoutOneEntryIsNotBoundAndNotKept) {
    // The workspace offers a reader library variant for each entry name, built without just that
    // entry.
    workspace.installReader(std::string("without_") + GetParam());
    EXPECT_FALSE(device().initialize());

    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, kText43);
    EXPECT_EQ(shown[0].flags, 64u);
    EXPECT_TRUE(portRegistryCalls(hostCalls()).empty());
    // An empty trace shows that no entry was called in a library that is only partly usable.
    EXPECT_TRUE(workspace.trace().empty());
    // The library has been loaded to look for its entries, so refusing it must also unload it.
    EXPECT_FALSE(platform::isLibraryLoaded(readerPath(workspace)));
}

INSTANTIATE_TEST_SUITE_P(EachEntry, MissingEntryTest, ::testing::ValuesIn(vendor::kEntryNames),
                         [](const auto& info) { return std::string(info.param); });

// --- the search and the fixed port ---------------------------------------

struct Claim {
    // A number alone does not say which registry holds the claim, so the flag picks the USB or the
    // COM one.
    int port;
    bool usb;
};

struct PortCase {
    const char* name;
    std::string config;
    // The one port where the simulated reader answers. 9999 lies outside all ports tried and
    // stands for no reader.
    int readerPort;
    std::vector<Claim> claimedElsewhere;
    std::vector<int> expectedInitPorts;  // the last answers when opened
    int openedPort;                      // 0 when initialisation fails
};

// Names the case in test output; its bytes would include padding.
void PrintTo(const PortCase& c, std::ostream* os) { *os << c.name; }

std::string configWith(const std::string& comPort, const std::string& fix) {
    std::string text = "[Config]\n";
    // An empty argument leaves its key out of the file, which is different from writing a value:
    // without "fix" the plug-in searches, with it only ComPort and fix are candidates.
    if (!comPort.empty()) text += "ComPort=" + comPort + "\n";
    if (!fix.empty()) text += "[port]\nfix=" + fix + "\n";
    return text;
}

// Has to stand before kPortCases, whose initialisers copy it; objects in one source file are
// initialised in the order they are written.
const std::vector<int> kAllUsb = range(1001, 1016);

// Without fix, USB ports 1001 to 1016 come first, then COM ports from ComPort up to 16. A ComPort
// of 17 or below 0 starts at 1, while 0 is used as it is; 2147483648 wraps to a negative value.
// With fix, ComPort is tried and then fix, even if they are equal. A fix of 1000 tries nothing,
// although a reader would answer on ComPort.
const PortCase kPortCases[] = {
    {"FirstUsbPortAnswers", "", 1001, {}, {1001}, 1001},
    {"ComSearchStartsAtComPort", configWith("3", ""), 5, {}, concat(kAllUsb, {3, 4, 5}), 5},
    {"ComPortAbove16StartsAt1", configWith("17", ""), 2, {}, concat(kAllUsb, {1, 2}), 2},
    {"ComPortMinus1StartsAt1", configWith("-1", ""), 2, {}, concat(kAllUsb, {1, 2}), 2},
    {"ComPort0StartsAt0", configWith("0", ""), 1, {}, concat(kAllUsb, {0, 1}), 1},
    // Counting up from far below 0 would never end.
    {"NegativeComPortStartsAt1", configWith("-5", ""), 2, {}, concat(kAllUsb, {1, 2}), 2},
    {"WrappedComPortStartsAt1", configWith("2147483648", ""), 2, {}, concat(kAllUsb, {1, 2}), 2},
    {"ClaimedUsbPortIsSkipped", "", 1006, {{1005, true}}, {1001, 1002, 1003, 1004, 1006}, 1006},
    {"ClaimedComPortIsSkipped", configWith("3", ""), 4, {{3, false}}, concat(kAllUsb, {4}), 4},
    {"NoReaderTriesEveryPort", configWith("3", ""), 9999, {}, concat(kAllUsb, range(3, 16)), 0},
    {"FixedTriesComPortThenFix", configWith("3", "5"), 5, {}, {3, 5}, 5},
    {"FixedUsbWithComPortOpensComPort", configWith("3", "1003"), 3, {}, {3}, 3},
    {"FixedUsbFallsBackToFix", configWith("3", "1003"), 1003, {}, {3, 1003}, 1003},
    {"FixedSamePortIsTriedTwice", configWith("3", "3"), 9999, {}, {3, 3}, 0},
    {"Fixed1000TriesNothing", configWith("3", "1000"), 3, {}, {}, 0},
    // Each candidate is looked up in its own range's registry: COM 3 held by
    // another device is not opened although fix names a USB port.
    {"FixedSkipsComPortClaimedElsewhere", configWith("3", "1003"), 3, {{3, false}}, {1003}, 0},
    {"FixedSkipsUsbPortClaimedElsewhere", configWith("1003", "5"), 5, {{1003, true}}, {5}, 5},
};

class PortSearchTest : public PluginTest, public ::testing::WithParamInterface<PortCase> {};

TEST_P(PortSearchTest, OpensTheFirstFreePortThatAnswersAndClaimsIt) {
    const PortCase& c = GetParam();
    workspace.writeConfig(c.config);
    workspace.writeScenario("port = " + std::to_string(c.readerPort) + "\n");
    // These claims stand for other devices and must be in the registry before the search begins.
    for (const Claim& claim : c.claimedElsewhere) {
        if (claim.usb) {
            CHardwareMgr::Instance()->setUsbUsed(claim.port, true);
        } else {
            CHardwareMgr::Instance()->setComUsed(claim.port, true);
        }
    }
    // The plug-in is obtained first and the records are cleared afterwards, so the claims above
    // and any calls made on the way are not counted as part of initialize.
    plugin();
    clearRecords();

    const bool opened = device().initialize();

    EXPECT_EQ(opened, c.openedPort != 0);
    // The whole list is compared: a claimed port must not appear, and nothing may be tried after
    // the port that answers.
    EXPECT_EQ(initCalls(workspace.trace()), initLines(c.expectedInitPorts, c.openedPort != 0));
    // The prefix drops the lookups and keeps the claims, of which a successful search makes just
    // one.
    const auto claims = linesStartingWith(portRegistryCalls(hostCalls()), "set");
    if (c.openedPort != 0) {
        // Port numbers from 1000 up belong to the USB registry, lower ones to the COM registry.
        const bool usb = c.openedPort >= 1000;
        EXPECT_EQ(claims,
                  (std::vector<std::string>{std::string(usb ? "setUsbUsed(" : "setComUsed(") +
                                            std::to_string(c.openedPort) + ",1)"}));
        EXPECT_EQ(device().openPort, c.openedPort);
        EXPECT_TRUE(boxes().empty());
    } else {
        // Failure has to leave no trace behind: no claim, one message and the library unloaded
        // again.
        EXPECT_TRUE(claims.empty());
        const auto shown = boxes();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, kText130);
        EXPECT_EQ(shown[0].flags, 0u);
        EXPECT_FALSE(platform::isLibraryLoaded(readerPath(workspace)));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PortSearchTest, ::testing::ValuesIn(kPortCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConnectionTest, EverySkippedPortIsAskedInItsOwnRegistryOnly) {
    workspace.writeConfig(configWith("3", "1003"));
    workspace.writeScenario("port = 1003\n");
    plugin();
    clearRecords();
    ASSERT_TRUE(device().initialize());
    // Port 3 is free but does not answer, so it is looked up and never claimed. A claim follows
    // only after the port has opened.
    EXPECT_EQ(
        portRegistryCalls(hostCalls()),
        (std::vector<std::string>{"isComUsed(3)=0", "isUsbUsed(1003)=0", "setUsbUsed(1003,1)"}));
}

TEST_F(ConnectionTest, BaudRateComesFromTheConfiguration) {
    workspace.writeConfig("[Config]\nComBaud=9600\n");
    workspace.writeScenario("port = 1002\nbaud = 9600\n");
    ASSERT_TRUE(device().initialize());
    // The configured rate goes with every attempt, including the failing one on 1001.
    EXPECT_EQ(initCalls(workspace.trace()), initLines({1001, 1002}, true, 9600));
}

// The host names the configuration file for the settings, and again after
// binding for the fixed-port key: a host may hand out another file by then.
TEST_F(ConnectionTest, AsksForTheConfigurationFileAgainBeforeTheFixedPortKey) {
    ASSERT_TRUE(device().initialize());
    // Reduces the host calls to the four that matter here, so that unrelated calls in between do
    // not affect the comparison.
    std::vector<std::string> order;
    for (const std::string& call : hostCalls()) {
        if (call.rfind("getDevConfigFile(", 0) == 0) order.push_back(call);
        // A short label replaces the line because its default and result are of no interest for
        // the order.
        if (call.rfind("kelGetPrivateProfileInt(Config,ComPort,", 0) == 0)
            order.push_back("ComPort");
        if (call.rfind("kelGetPrivateProfileInt(port,fix,", 0) == 0) order.push_back("fix");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"getDevConfigFile(VORN)", "ComPort",
                                               "getDevConfigFile(VORN)", "fix"}));
}

// --- termination and the cycle -------------------------------------------

TEST_F(ConnectionTest, TerminationClosesTheOpenedPortAndKeepsItsClaim) {
    workspace.writeConfig(configWith("3", "5"));
    workspace.writeScenario("port = 5\n");
    ASSERT_TRUE(initializeAndClear());

    device().terminate();

    EXPECT_EQ(workspace.trace(), (std::vector<std::string>{"VRN_Close(5) = 1"}));
    // Every device of the host shares the registry: a claim is never given back.
    EXPECT_TRUE(portRegistryCalls(hostCalls()).empty());
    EXPECT_TRUE(CHardwareMgr::Instance()->isComUsed(5));
    EXPECT_FALSE(device().isInitialized());
    EXPECT_FALSE(platform::isLibraryLoaded(readerPath(workspace)));
}

struct OwnPortCase {
    const char* name;
    std::string config;
    int port;
    std::vector<int> otherDevicesCom;  // COM ports another device claims meanwhile
    std::vector<int> triedAgain;       // the second initialisation's attempts
};

void PrintTo(const OwnPortCase& c, std::ostream* os) { *os << c.name; }

class OwnPortTest : public ConnectionTest, public ::testing::WithParamInterface<OwnPortCase> {};

const OwnPortCase kOwnPortCases[] = {
    {"FixedPort", configWith("5", "5"), 5, {}, {5}},
    {"UsbSearch", "", 1001, {}, {1001}},
    {"ComSearch", configWith("3", ""), 4, {3}, concat(kAllUsb, {4})},
};

TEST_P(OwnPortTest, ReinitialisingFindsTheReadersOwnPortAgain) {
    const OwnPortCase& c = GetParam();
    workspace.writeConfig(c.config);
    workspace.writeScenario("port = " + std::to_string(c.port) + "\n");
    ASSERT_TRUE(device().initialize());
    device().terminate();
    for (int port : c.otherDevicesCom) CHardwareMgr::Instance()->setComUsed(port, true);
    workspace.clearTrace();
    clearRecords();

    ASSERT_TRUE(device().initialize());

    EXPECT_EQ(initCalls(workspace.trace()), initLines(c.triedAgain, true));
    EXPECT_EQ(device().openPort, c.port);
    // The own port is not asked of the registry; it is claimed again, never released.
    for (const std::string& call : portRegistryCalls(hostCalls())) {
        EXPECT_EQ(call.find("(" + std::to_string(c.port) + ")"), std::string::npos) << call;
        EXPECT_EQ(call.find(",0)"), std::string::npos) << call;
    }
    EXPECT_TRUE(boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, OwnPortTest, ::testing::ValuesIn(kOwnPortCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConnectionTest, NextInitialisationSearchesFromTheConfiguredPortAgain) {
    workspace.writeConfig(configWith("3", ""));
    workspace.writeScenario("port = 1003\n");
    ASSERT_TRUE(device().initialize());
    device().terminate();
    EXPECT_EQ(linesStartingWith(workspace.trace(), "VRN_Close"),
              (std::vector<std::string>{"VRN_Close(1003) = 1"}));

    // 1003 was stored as the open port; the COM search must start at 3 again.
    workspace.writeScenario("port = 4\n");
    workspace.clearTrace();
    ASSERT_TRUE(device().initialize());
    // The full USB range comes first again, then 3 and 4; the port opened last time has no
    // influence.
    EXPECT_EQ(initCalls(workspace.trace()), initLines(concat(kAllUsb, {3, 4}), true));
}

TEST_F(ConnectionTest, InitialisingTwiceClosesTheFirstPortBeforeSearching) {
    ASSERT_TRUE(initializeAndClear());
    ASSERT_TRUE(device().initialize());
    EXPECT_EQ(workspace.trace(),
              (std::vector<std::string>{"VRN_Close(1001) = 1", initLine(1001, 115200, true)}));
    EXPECT_EQ(portRegistryCalls(hostCalls()), (std::vector<std::string>{"setUsbUsed(1001,1)"}));
}

TEST_F(ConnectionTest, PortOpenedBeforeAFailedClaimIsStillClosed) {
    // The hook throws only when a port is being claimed; giving a claim back passes through.
    host_seam::setPortSetterHook([](const host_seam::PortCall& call) {
        if (call.used) throw std::runtime_error("port registry refused the claim");
    });
    EXPECT_THROW(device().initialize(), std::runtime_error);
    // Removed before termination so that the hook plays no part in the cleanup being tested.
    host_seam::setPortSetterHook({});
    workspace.clearTrace();

    device().terminate_impl();

    // The port was open before the claim threw, so it must already have been remembered; otherwise
    // no close would be sent for 1001.
    EXPECT_EQ(workspace.trace(), (std::vector<std::string>{"VRN_Close(1001) = 1"}));
    EXPECT_FALSE(platform::isLibraryLoaded(readerPath(workspace)));
}

TEST_F(ConnectionTest, TerminatingWithoutAnOpenPortCallsNoVendorEntry) {
    workspace.writeScenario("port = 9999\n");
    EXPECT_FALSE(device().initialize());
    workspace.clearTrace();

    device().terminate_impl();

    // Without an open port there is nothing to close, and termination must not call into the
    // library, which the failed search has already given up.
    EXPECT_TRUE(workspace.trace().empty());
    EXPECT_FALSE(platform::isLibraryLoaded(readerPath(workspace)));
}

TEST_F(ConnectionTest, ManyCyclesLeaveNothingLoaded) {
    for (int cycle = 0; cycle < 40; ++cycle) {
        ASSERT_TRUE(device().initialize());
        // Checking that the library is loaded while in use gives the check after terminate its
        // meaning: a wrong path would fail here.
        ASSERT_TRUE(platform::isLibraryLoaded(readerPath(workspace)));
        device().terminate();
        ASSERT_FALSE(platform::isLibraryLoaded(readerPath(workspace))) << "cycle " << cycle;
    }
    // Failed initialisations have to release the library themselves, as no terminate follows them
    // in this loop.
    workspace.writeScenario("port = 9999\n");
    for (int cycle = 0; cycle < 5; ++cycle) {
        ASSERT_FALSE(device().initialize());
        ASSERT_FALSE(platform::isLibraryLoaded(readerPath(workspace))) << "failed cycle " << cycle;
    }
}

TEST_F(ConnectionTest, InitFailingTwiceThenAnswering) {
    // The count of failures outlives the unloading between runs. Each failing run uses up one
    // failure on 1001, so the third run finds the reader there.
    workspace.writeScenario("port = 1001\ninit_failures = 2\n");
    EXPECT_FALSE(device().initialize());  // 1001 fails, then every other port
    EXPECT_FALSE(device().initialize());
    EXPECT_TRUE(device().initialize());
}

}  // namespace
}  // namespace vorn_test

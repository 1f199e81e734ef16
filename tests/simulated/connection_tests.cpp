// VRN_Init and VRN_Close: the one port the reader answers on, the baud, the
// closed port, and initialisation failures counted across reloads.
#include <functional>

#include "reader_test.h"

namespace sim_test {
namespace {

// One row drives one init call, and expected is both the return value and the number that ends the
// trace line. The name becomes part of the test's name, so it must be unique in the table and hold
// only letters, digits and underscores.
struct InitCase {
    const char* name;
    const char* scenario;  // null: no scenario file
    int port;
    int baud;
    int expected;
};

void PrintTo(const InitCase& c, std::ostream* out) { *out << c.name; }

// Without a port line the reader answers on 1001, and without a baud line, or with baud = 0, it
// takes any baud: BaudWithoutPort passes on 1001, UsbAnyBaud at 19200. A named port replaces 1001
// instead of adding to it, as ComPortOtherPort shows, while second_port adds one more.
const InitCase kInitCases[] = {
    {"NoScenarioUsb1", nullptr, 1001, 115200, 1},
    {"NoScenarioAnyBaud", nullptr, 1001, 9600, 1},
    {"NoScenarioOtherUsb", nullptr, 1002, 115200, 0},
    {"NoScenarioCom1", nullptr, 1, 115200, 0},
    {"ComPortRightBaud", "port = 3\nbaud = 115200\n", 3, 115200, 1},
    {"ComPortWrongBaud", "port = 3\nbaud = 115200\n", 3, 9600, 0},
    {"ComPortOtherPort", "port = 3\nbaud = 115200\n", 1001, 115200, 0},
    {"UsbAnyBaud", "port = 1016\nbaud = 0\n", 1016, 19200, 1},
    {"UsbWrongBaud", "port = 1016\nbaud = 19200\n", 1016, 115200, 0},
    {"BaudWithoutPort", "baud = 9600\n", 1001, 9600, 1},
    {"SecondPort", "port = 1003\nsecond_port = 5\n", 5, 9600, 1},
    {"SecondPortKeepsTheFirst", "port = 1003\nsecond_port = 5\n", 1003, 9600, 1},
    {"SecondPortOnlyThoseTwo", "port = 1003\nsecond_port = 5\n", 4, 9600, 0},
};

class InitTest : public ReaderTest, public ::testing::WithParamInterface<InitCase> {};

TEST_P(InitTest, AnswersOnlyOnTheScenarioPortAndBaud) {
    const InitCase& c = GetParam();
    if (c.scenario != nullptr) device.writeScenario(c.scenario);
    EXPECT_EQ(vrn().init(c.port, c.baud), c.expected);
    // The whole trace is compared, so a refused init must leave its one line too: ComPortWrongBaud
    // expects exactly VRN_Init(3,9600) = 0 and nothing before or after it.
    EXPECT_EQ(device.trace(), (std::vector<std::string>{"VRN_Init(" + std::to_string(c.port) + "," +
                                                        std::to_string(c.baud) +
                                                        ") = " + std::to_string(c.expected)}));
}

INSTANTIATE_TEST_SUITE_P(Ports, InitTest, ::testing::ValuesIn(kInitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every entry but VRN_Init and VRN_Close, called with harmless arguments.
struct ClosedCase {
    const char* name;
    // Takes the entries as an argument instead of holding them, so a row can be run after a reload
    // through the library loaded then. std::function gives lambdas of different types one member
    // type.
    std::function<int(const Entries&)> call;
    int closedResult;
    // Compared only in FailsBeforeInit, where the tested call is the sole one made and its line is
    // the whole trace.
    const char* traceLine;
};

void PrintTo(const ClosedCase& c, std::ostream* out) { *out << c.name; }

// These live at namespace scope so that the lambdas below can use them without a capture.
std::uint8_t gLookupBuffer[16];
std::uint8_t gStatus;
std::uint8_t gReadBuffer[2048];
std::uint8_t gKey[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
// The sixteen bytes show up in the WriteMefire trace line as 32 hex digits, so changing them means
// changing that line as well.
std::uint8_t gBlock[16] = {};

const ClosedCase kClosedCases[] = {
    {"Beep2", [](const Entries& e) { return e.beep2(3); }, 0, "VRN_Beep2(3) = 0"},
    {"Led", [](const Entries& e) { return e.led(1); }, 0, "VRN_Led(1) = 0"},
    {"LoadKey", [](const Entries& e) { return e.loadKey(0, 1, gKey); }, 0, "VRN_LoadKey(0,1) = 0"},
    {"LookupEm", [](const Entries& e) { return e.lookupCard(2, gLookupBuffer, &gStatus); }, 0,
     "VRN_LookupCard(2) = 0"},
    {"LookupMifare", [](const Entries& e) { return e.lookupCard(1, gLookupBuffer, &gStatus); }, 0,
     "VRN_LookupCard(1) = 0"},
    {"Authenticate", [](const Entries& e) { return e.authenticate(0, 1); }, 0,
     "VRN_Authenticate(0,1) = 0"},
    {"ReadMefire", [](const Entries& e) { return e.readMefire(255, gReadBuffer); }, -1,
     "VRN_ReadMefire(255) = -1"},
    {"WriteMefire", [](const Entries& e) { return e.writeMefire(5, gBlock); }, 0,
     "VRN_WriteMefire(5,00000000000000000000000000000000) = 0"},
    {"Halt", [](const Entries& e) { return e.halt(); }, 0, "VRN_GT_Halt() = 0"},
    {"Reset", [](const Entries& e) { return e.reset(); }, 0, "VRN_GT_Reset() = 0"},
};

// A scenario under which every call on an open port would succeed.
const char* const kEverythingThere =
    "em_card = 1\nmifare_card = 2\nid.number = 110101199001011234\n";

// The four tests below run once for each row, and each brings about the closed port in another
// way: no init yet, a close, a refused init, and a reload.
class ClosedPortTest : public ReaderTest, public ::testing::WithParamInterface<ClosedCase> {};

TEST_P(ClosedPortTest, FailsBeforeInit) {
    // The cards are put there first, so that a failure can come only from the closed port and not
    // from an empty reader.
    device.writeScenario(kEverythingThere);
    EXPECT_EQ(GetParam().call(vrn()), GetParam().closedResult);
    EXPECT_EQ(device.trace(), std::vector<std::string>{GetParam().traceLine});
}

TEST_P(ClosedPortTest, FailsAfterClose) {
    openWith(kEverythingThere);
    ASSERT_EQ(vrn().close(1001), 1);
    EXPECT_EQ(GetParam().call(vrn()), GetParam().closedResult);
}

TEST_P(ClosedPortTest, FailsAfterAFailedInit) {
    device.writeScenario(kEverythingThere);
    ASSERT_EQ(vrn().init(1002, 9600), 0);
    EXPECT_EQ(GetParam().call(vrn()), GetParam().closedResult);
}

TEST_P(ClosedPortTest, FailsInAFreshLoadAfterInitInAnEarlierOne) {
    device.writeScenario(kEverythingThere);
    // No close comes before the reload, so only the new load can have ended the open state.
    ASSERT_EQ(vrn().init(1001, 9600), 1);
    ASSERT_TRUE(device.load());  // the open port lives in memory only
    EXPECT_EQ(GetParam().call(vrn()), GetParam().closedResult);
}

INSTANTIATE_TEST_SUITE_P(Entries, ClosedPortTest, ::testing::ValuesIn(kClosedCases),
                         [](const auto& info) { return std::string(info.param.name); });

using ConnectionTest = ReaderTest;

TEST_F(ConnectionTest, CloseAnswersOnlyForTheOpenPort) {
    EXPECT_EQ(vrn().close(1001), 0);  // nothing open
    ASSERT_EQ(vrn().init(1001, 115200), 1);
    EXPECT_EQ(vrn().close(1002), 0);
    EXPECT_EQ(vrn().close(1001), 1);
    EXPECT_EQ(vrn().close(1001), 0);  // already closed
    EXPECT_EQ(device.trace(),
              (std::vector<std::string>{"VRN_Close(1001) = 0", "VRN_Init(1001,115200) = 1",
                                        "VRN_Close(1002) = 0", "VRN_Close(1001) = 1",
                                        "VRN_Close(1001) = 0"}));
}

TEST_F(ConnectionTest, OneCableInitOfAnotherPortWhileOpenFails) {
    device.writeScenario("port = 1001\n");
    ASSERT_EQ(vrn().init(1001, 9600), 1);
    device.writeScenario("port = 1002\n");  // the reader now answers elsewhere
    // The reader would answer on 1002 now, so the refusal comes from port 1001 being open. The
    // last line repeats the same init after the close and gets 1.
    EXPECT_EQ(vrn().init(1002, 9600), 0);
    EXPECT_EQ(vrn().beep2(1), 1) << "the failed Init leaves port 1001 open";
    EXPECT_EQ(vrn().close(1001), 1);
    EXPECT_EQ(vrn().init(1002, 9600), 1);
}

TEST_F(ConnectionTest, InitOfTheOpenPortReopensIt) {
    ASSERT_EQ(vrn().init(1001, 9600), 1);
    // Opening is not counted: two inits of 1001 are undone by one close, after which led fails
    // again.
    EXPECT_EQ(vrn().init(1001, 115200), 1);
    EXPECT_EQ(vrn().led(2), 1);
    EXPECT_EQ(vrn().close(1001), 1);
    EXPECT_EQ(vrn().led(2), 0);
}

TEST_F(ConnectionTest, ScenarioChangesBetweenCallsWithoutReload) {
    device.writeScenario("port = 5\n");
    EXPECT_EQ(vrn().init(1001, 9600), 0);
    device.removeScenario();
    EXPECT_EQ(vrn().init(1001, 9600), 1);
}

TEST_F(ConnectionTest, LibraryReallyUnloads) {
    // Other tests use a reload to clear the library's memory, which works only if unload really
    // removes it from the process.
    const std::string path = device.libraryPath().make_preferred().string();
    EXPECT_TRUE(platform::isLibraryLoaded(path));
    device.unload();
    EXPECT_FALSE(platform::isLibraryLoaded(path));
}

// init_failures: the first N Init calls on the answering port (at an accepted
// baud) fail, counted from the trace so that reloading does not reset them.
TEST_F(ConnectionTest, InitFailuresCountAcrossReloads) {
    device.writeScenario("port = 1003\nbaud = 115200\ninit_failures = 2\n");
    EXPECT_EQ(vrn().init(1001, 115200), 0);  // another port: not counted
    EXPECT_EQ(vrn().init(1003, 9600), 0);    // wrong baud: not counted
    EXPECT_EQ(vrn().init(1003, 115200), 0);  // failure 1
    device.unload();
    ASSERT_TRUE(device.load());
    // The memory of the first load is gone, yet this is failure 2 and not failure 1 again, because
    // the earlier line is in the trace. Had the two refused calls at the top counted too, failure
    // 1 would already have been a success.
    EXPECT_EQ(vrn().init(1003, 115200), 0);  // failure 2
    device.unload();
    ASSERT_TRUE(device.load());
    EXPECT_EQ(vrn().init(1003, 115200), 1);
    EXPECT_EQ(vrn().close(1003), 1);
    EXPECT_EQ(vrn().init(1003, 115200), 1);
    EXPECT_EQ(device.trace(),
              (std::vector<std::string>{"VRN_Init(1001,115200) = 0", "VRN_Init(1003,9600) = 0",
                                        "VRN_Init(1003,115200) = 0", "VRN_Init(1003,115200) = 0",
                                        "VRN_Init(1003,115200) = 1", "VRN_Close(1003) = 1",
                                        "VRN_Init(1003,115200) = 1"}));
}

TEST_F(ConnectionTest, InitFailuresWithAnyBaudCountEveryBaud) {
    device.writeScenario("init_failures = 2\n");
    EXPECT_EQ(vrn().init(1001, 9600), 0);
    EXPECT_EQ(vrn().init(1001, 115200), 0);
    EXPECT_EQ(vrn().init(1001, 19200), 1);
}

TEST_F(ConnectionTest, ClearingTheTraceStartsTheFailuresAgain) {
    device.writeScenario("init_failures = 1\n");
    EXPECT_EQ(vrn().init(1001, 9600), 0);
    EXPECT_EQ(vrn().init(1001, 9600), 1);
    ASSERT_EQ(vrn().close(1001), 1);
    // With its lines gone from the trace, the earlier failure no longer counts and the next init
    // is failure 1 again.
    device.clearTrace();
    EXPECT_EQ(vrn().init(1001, 9600), 0);
}

}  // namespace
}  // namespace sim_test

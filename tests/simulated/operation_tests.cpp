// The entries that only answer on an open port, VRN_WriteMefire with
// write_result, the exact trace lines, and delay_ms.
#include <chrono>

#include "reader_test.h"

namespace sim_test {
namespace {

// The scenario text goes to openWith(), and expected is checked twice: as the returned value and
// as the decimal number at the end of the trace line. So 0xFF in the scenario must come back as
// 255 in both places.
struct WriteCase {
    const char* name;
    const char* scenario;
    int expected;
};

// gtest finds this by argument-dependent lookup and prints the row's name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.name; }

// The first row sets nothing and so pins the default result, 1. "Zero" also shows that a failing
// write leaves Init alone, since openWith() still needs Init to answer 1.
const WriteCase kWriteCases[] = {
    {"Default", "", 1},
    {"One", "write_result = 1\n", 1},
    {"Zero", "write_result = 0\n", 0},
    {"Seven", "write_result = 7\n", 7},
    {"Hex", "write_result = 0xFF\n", 255},
};

class WriteResultTest : public ReaderTest, public ::testing::WithParamInterface<WriteCase> {};

// openWith() has cleared the trace after its own Init, so comparing the whole list also proves
// that the write left exactly one line.
TEST_P(WriteResultTest, ReturnsTheScenarioResult) {
    openWith(GetParam().scenario);
    // The low bytes need a leading zero in the trace and the last four need lowercase letters, so
    // this block exercises both rules of the hexadecimal form.
    std::uint8_t data[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                             0x08, 0x09, 0x0A, 0x0B, 0xAC, 0xDD, 0xEE, 0xFF};
    EXPECT_EQ(vrn().writeMefire(5, data), GetParam().expected);
    EXPECT_EQ(device.trace(),
              std::vector<std::string>{"VRN_WriteMefire(5,000102030405060708090a0bacddeeff) = " +
                                       std::to_string(GetParam().expected)});
}

// The row names become parts of test names, so they must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Results, WriteResultTest, ::testing::ValuesIn(kWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

using OperationTest = ReaderTest;

// A null block still counts as a successful write here, and the trace shows the word null in place
// of the 32 hexadecimal digits.
TEST_F(OperationTest, WriteOfNullDataTracesNull) {
    openWith("");
    EXPECT_EQ(vrn().writeMefire(9, nullptr), 1);
    EXPECT_EQ(device.trace(), std::vector<std::string>{"VRN_WriteMefire(9,null) = 1"});
}

// Opens the port directly rather than through openWith(), because that would clear the Init line,
// which is part of the expected trace.
TEST_F(OperationTest, TracesEveryCallInItsExactForm) {
    // Each setting backs a call below: em_card for lookup 2, mifare_card for lookup 1, id.number
    // for reading 255, and baud for the rate passed to Init. Without them those calls would not
    // all answer 1.
    device.writeScenario("em_card = 0x01020304\nmifare_card = 9\nid.number = 1\nbaud = 115200\n");
    std::uint8_t key[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    std::uint8_t lookup[16];
    std::uint8_t status = 0;
    std::uint8_t read[2048];
    // The twelve bytes not listed are zero by the language's rules, so the trace shows deadbeef
    // followed by 24 zeros.
    std::uint8_t block[16] = {0xDE, 0xAD, 0xBE, 0xEF};
    EXPECT_EQ(vrn().init(1001, 115200), 1);
    EXPECT_EQ(vrn().beep2(3), 1);
    EXPECT_EQ(vrn().beep2(250), 1);
    EXPECT_EQ(vrn().led(1), 1);
    EXPECT_EQ(vrn().loadKey(0, 1, key), 1);
    EXPECT_EQ(vrn().lookupCard(2, lookup, &status), 1);
    EXPECT_EQ(vrn().lookupCard(1, lookup, &status), 1);
    EXPECT_EQ(vrn().authenticate(0, 1), 1);
    EXPECT_EQ(vrn().authenticate(96, 255), 1);
    EXPECT_EQ(vrn().readMefire(255, read), 1);
    EXPECT_EQ(vrn().writeMefire(5, block), 1);
    EXPECT_EQ(vrn().halt(), 1);
    EXPECT_EQ(vrn().reset(), 1);
    EXPECT_EQ(vrn().close(1001), 1);
    // A call that fails must be traced too, with its negative arguments printed as signed numbers.
    EXPECT_EQ(vrn().init(-1, -9600), 0);
    // Order and count matter as well as text. The key bytes, the lookup and read buffers and the
    // status do not appear; the written block is the one buffer that is traced.
    EXPECT_EQ(device.trace(), (std::vector<std::string>{
                                  "VRN_Init(1001,115200) = 1",
                                  "VRN_Beep2(3) = 1",
                                  "VRN_Beep2(250) = 1",
                                  "VRN_Led(1) = 1",
                                  "VRN_LoadKey(0,1) = 1",
                                  "VRN_LookupCard(2) = 1",
                                  "VRN_LookupCard(1) = 1",
                                  "VRN_Authenticate(0,1) = 1",
                                  "VRN_Authenticate(96,255) = 1",
                                  "VRN_ReadMefire(255) = 1",
                                  "VRN_WriteMefire(5,deadbeef000000000000000000000000) = 1",
                                  "VRN_GT_Halt() = 1",
                                  "VRN_GT_Reset() = 1",
                                  "VRN_Close(1001) = 1",
                                  "VRN_Init(-1,-9600) = 0",
                              }));
}

// Compares the raw bytes of the file, because trace() splits at line feeds and would not show
// whether the last line ends in one.
TEST_F(OperationTest, TraceLinesEndInLineFeedOnly) {
    ASSERT_EQ(vrn().init(1001, 9600), 1);
    ASSERT_EQ(vrn().halt(), 1);
    EXPECT_EQ(readFile(device.path() / "trace.log"),
              "VRN_Init(1001,9600) = 1\nVRN_GT_Halt() = 1\n");
}

// load() releases the library before loading it again, so the second Init must append to the file
// the first instance left, not start it afresh.
TEST_F(OperationTest, TraceGoesOnAcrossReloads) {
    ASSERT_EQ(vrn().init(1001, 9600), 1);
    ASSERT_TRUE(device.load());
    ASSERT_EQ(vrn().init(1001, 9600), 1);
    EXPECT_EQ(device.trace(),
              (std::vector<std::string>{"VRN_Init(1001,9600) = 1", "VRN_Init(1001,9600) = 1"}));
}

// Two calls at 150 ms each give the lower bound of 300. The Init inside openWith() runs before the
// clock starts and does not count. There is no upper bound, since a sleep may last longer than
// asked.
TEST_F(OperationTest, EveryCallSleepsTheDelay) {
    openWith("delay_ms = 150\n");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(vrn().halt(), 1);
    EXPECT_EQ(vrn().reset(), 1);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), 300);
}

// The bound is loose so that a busy machine does not fail it: five calls within 1000 ms still rule
// out a default delay of 200 ms or more per call.
TEST_F(OperationTest, NoDelayByDefault) {
    openWith("");
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(vrn().led(0), 1);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), 1000);
}

}  // namespace
}  // namespace sim_test

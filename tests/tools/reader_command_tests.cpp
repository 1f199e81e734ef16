// vorn-host's other reader commands end to end: write, beep and info.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>

#include "host/hardware.h"
#include "host/seams.h"
#include "host_program_fixture.h"
#include "loaded_plugin.h"
#include "platform/platform.h"
#include "platform/tooling.h"
#include "sample_cards.h"
#include "tools/vorn_host/program/host_program.h"
#include "vorn_version.h"

namespace vorn_test {
namespace {

// --- write ------------------------------------------------------------------

struct WriteCase {
    const char* name;
    std::string data;
    std::string scenario;
    std::string written;  // the 16 bytes as the reader traced them
    int expectedStatus;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class WriteTest : public HostProgramTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WriteTest, WritesOneWholeBlock) {
    const WriteCase& c = GetParam();
    useCards(kMifareCard + c.scenario);
    const Json write = runJson({"write", "5", c.data}, c.expectedStatus);
    const bool ok = c.expectedStatus == kExitOk;
    EXPECT_EQ(write["command"], "write");
    EXPECT_EQ(write["ok"], ok);
    EXPECT_EQ(write["block"], 5);
    EXPECT_EQ(write["data"], c.written);
    EXPECT_EQ(write["result"], ok ? 0 : -1);
    EXPECT_EQ(countLines(workspace.trace(), "VRN_WriteMefire(5," + c.written + ") = "), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, WriteTest,
    ::testing::Values(
        WriteCase{"FullBlock", "00112233445566778899aabbccddeeff", "",
                  "00112233445566778899aabbccddeeff", kExitOk},
        WriteCase{"ShortDataIsZeroFilled", "0102", "", "01020000000000000000000000000000", kExitOk},
        WriteCase{"UpperCaseHex", "ABCDEF", "", "abcdef00000000000000000000000000", kExitOk},
        WriteCase{"RefusedByTheReader", "ff", "write_result = 0\n",
                  "ff000000000000000000000000000000", kExitNoCard}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostProgramTest, WriteForPeopleSaysWhetherTheBlockWasWritten) {
    last = run({"write", "7", "0a"});
    EXPECT_EQ(last.status, kExitOk);
    EXPECT_TRUE(contains(last.out, "write block 7: written (result 0)\n")) << last.out;
}

// --- beep and info -------------------------------------------------------------

TEST_F(HostProgramTest, BeepReachesTheReader) {
    const Json beep = runJson({"beep", "300"}, kExitOk);
    EXPECT_EQ(beep["ok"], true);
    EXPECT_EQ(beep["length"], 300);
    EXPECT_EQ(countLines(workspace.trace(), "VRN_Beep2(3) = 1"), 1);

    last = run({"beep", "500"});
    EXPECT_EQ(last.status, kExitOk);
    EXPECT_EQ(last.out, "beep 500: done (result 0)\n");
    EXPECT_EQ(countLines(workspace.trace(), "VRN_Beep2(5) = 1"), 1);
}

TEST_F(HostProgramTest, InfoShowsTypeCardNamesAndFunctions) {
    const Json info = runJson({"info"}, kExitOk);
    EXPECT_EQ(info["reader_type"], 4);
    EXPECT_EQ(info["name"], "VORN三合一");
    EXPECT_EQ(info["device_folder"], "VORN");
    EXPECT_EQ(info["port"], 1001);
    const Json& cards = info["card_types"];
    ASSERT_EQ(cards.size(), 3u);
    const std::vector<std::pair<int, std::string>> expected = {
        {1, "二代身份证"}, {7, "Mifare卡"}, {8, "EM卡"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(cards[i]["type"], expected[i].first);
        EXPECT_EQ(cards[i]["name"], expected[i].second);
    }
    EXPECT_EQ(info["functions"], Json::array({0, 3, 4, 5}));

    last = run({"info"});
    EXPECT_TRUE(contains(last.out, "name: VORN三合一\n")) << last.out;
    EXPECT_TRUE(contains(last.out, "  1: 二代身份证\n")) << last.out;
    EXPECT_TRUE(contains(last.out, "  3: read identity card\n")) << last.out;
}

}  // namespace
}  // namespace vorn_test

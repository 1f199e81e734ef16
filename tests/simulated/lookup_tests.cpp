// VRN_LookupCard: the byte layouts of EM and Mifare numbers, the junk around
// them, no card, and lookup = fail.
#include <array>
#include <cstring>

#include "reader_test.h"

namespace sim_test {
namespace {

// What the reader itself writes around the number. The test fills its buffer with kGuard, so 0xA5
// can only have come from the library.
constexpr std::uint8_t kJunk = 0xA5;
constexpr std::uint8_t kGuard = 0x5A;  // after byte 16: the reader must not touch it

using LookupBytes = std::array<std::uint8_t, 16>;

struct LookupCase {
    const char* name;
    const char* scenario;
    int mode;
    int expected;
    LookupBytes bytes;  // the whole buffer after a successful lookup
};

void PrintTo(const LookupCase& c, std::ostream* out) { *out << c.name; }

constexpr std::uint8_t J = kJunk;

// Mode 2 puts the EM number at bytes 1 to 4, highest byte first; mode 1 puts the Mifare number at
// bytes 0 to 3, lowest first. So 0x12345678 is 12 34 56 78 after one junk byte, or 78 56 34 12
// from the start. Rows expecting 0 leave the bytes empty, as the test does not look at them.
const LookupCase kLookupCases[] = {
    {"EmHex",
     "em_card = 0x12345678\n",
     2,
     1,
     {J, 0x12, 0x34, 0x56, 0x78, J, J, J, J, J, J, J, J, J, J, J}},
    {"EmDecimal",
     "em_card = 3735928559\n",
     2,
     1,  // 0xDEADBEEF
     {J, 0xDE, 0xAD, 0xBE, 0xEF, J, J, J, J, J, J, J, J, J, J, J}},
    {"EmSmall", "em_card = 1\n", 2, 1, {J, 0, 0, 0, 1, J, J, J, J, J, J, J, J, J, J, J}},
    {"MifareHex",
     "mifare_card = 0x12345678\n",
     1,
     1,
     {0x78, 0x56, 0x34, 0x12, J, J, J, J, J, J, J, J, J, J, J, J}},
    {"MifareDecimal",
     "mifare_card = 305419896\n",
     1,
     1,  // 0x12345678
     {0x78, 0x56, 0x34, 0x12, J, J, J, J, J, J, J, J, J, J, J, J}},
    {"BothCardsEm",
     "em_card = 0xAABBCCDD\nmifare_card = 0x01020304\n",
     2,
     1,
     {J, 0xAA, 0xBB, 0xCC, 0xDD, J, J, J, J, J, J, J, J, J, J, J}},
    {"BothCardsMifare",
     "em_card = 0xAABBCCDD\nmifare_card = 0x01020304\n",
     1,
     1,
     {0x04, 0x03, 0x02, 0x01, J, J, J, J, J, J, J, J, J, J, J, J}},
    {"EmModeMifareCard", "mifare_card = 7\n", 2, 0, {}},
    {"MifareModeEmCard", "em_card = 7\n", 1, 0, {}},
    {"NoCard", "", 2, 0, {}},
    {"UnknownMode", "em_card = 7\nmifare_card = 7\n", 3, 0, {}},
    {"ReaderGone", "em_card = 7\nlookup = fail\n", 2, 0, {}},
    {"ReaderGoneMifare", "mifare_card = 7\nlookup = fail\n", 1, 0, {}},
    {"LookupOkSaidOutright",
     "em_card = 7\nlookup = ok\n",
     2,
     1,
     {J, 0, 0, 0, 7, J, J, J, J, J, J, J, J, J, J, J}},
};

class LookupTest : public ReaderTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(LookupTest, WritesTheNumberWhereTheModeSays) {
    const LookupCase& c = GetParam();
    openWith(c.scenario);
    // Twice the 16 bytes a lookup fills, so that a write past them lands in the guard half and is
    // seen.
    std::uint8_t buffer[32];
    std::memset(buffer, kGuard, sizeof buffer);
    std::uint8_t status = 0x77;
    EXPECT_EQ(vrn().lookupCard(c.mode, buffer, &status), c.expected);
    if (c.expected == 1) {
        EXPECT_EQ(hex(buffer, 16), hex(c.bytes.data(), 16));
    } else {
        // A failed lookup leaves the buffer as it was, unlike a failed VRN_ReadMefire(255), which
        // clears it.
        for (int i = 0; i < 16; ++i) EXPECT_EQ(buffer[i], kGuard) << "byte " << i;
    }
    for (int i = 16; i < 32; ++i) EXPECT_EQ(buffer[i], kGuard) << "byte " << i;
    EXPECT_EQ(status, 0x77) << "status is not written";
    // openWith leaves no line of its own in the trace, so the lookup's line is the only one
    // expected, also when it fails.
    EXPECT_EQ(device.trace(), std::vector<std::string>{"VRN_LookupCard(" + std::to_string(c.mode) +
                                                       ") = " + std::to_string(c.expected)});
}

INSTANTIATE_TEST_SUITE_P(Cards, LookupTest, ::testing::ValuesIn(kLookupCases),
                         [](const auto& info) { return std::string(info.param.name); });

using LookupScenarioTest = ReaderTest;

TEST_F(LookupScenarioTest, CardChangesBetweenCalls) {
    openWith("em_card = 0x01020304\n");
    std::uint8_t buffer[16];
    std::uint8_t status = 0;
    ASSERT_EQ(vrn().lookupCard(2, buffer, &status), 1);
    EXPECT_EQ(buffer[4], 0x04);
    device.writeScenario("em_card = 0x01020399\n");
    ASSERT_EQ(vrn().lookupCard(2, buffer, &status), 1);
    // Byte 4 is the lowest byte of the EM number, the one that differs between the two scenarios:
    // a new card is seen without a reload or another init.
    EXPECT_EQ(buffer[4], 0x99);
    device.writeScenario("em_card = 0x01020399\nlookup = fail\n");
    EXPECT_EQ(vrn().lookupCard(2, buffer, &status), 0);
    device.writeScenario("");
    EXPECT_EQ(vrn().lookupCard(2, buffer, &status), 0);
    EXPECT_EQ(vrn().beep2(1), 1) << "the port stays open while the scenario changes";
}

TEST_F(LookupScenarioTest, NullBufferFails) {
    openWith("em_card = 5\n");
    std::uint8_t status = 0;
    // The card is there, so the 0 comes from the null buffer; VRN_ReadMefire answers a null buffer
    // with -1.
    EXPECT_EQ(vrn().lookupCard(2, nullptr, &status), 0);
}

TEST_F(LookupScenarioTest, NullStatusIsFine) {
    openWith("em_card = 5\n");
    std::uint8_t buffer[16];
    // The status may be left out, which fits with LookupTest, where it is never written.
    EXPECT_EQ(vrn().lookupCard(2, buffer, nullptr), 1);
}

}  // namespace
}  // namespace sim_test

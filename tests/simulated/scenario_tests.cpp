// The scenario file's format: comments, blanks, CRLF, a byte-order mark,
// hexadecimal numbers, and lines that are skipped.
#include "non_regular_files.h"
#include "reader_test.h"

namespace sim_test {
namespace {

struct FormatCase {
    const char* name;
    std::string scenario;
    int port;            // Init on this port at 9600 ...
    int expectedInit;    // ... answers this
    int expectedEm;      // then the EM lookup answers this (when Init succeeded)
    std::uint8_t emLow;  // and the low byte of the number (when found)
};

void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.name; }

const FormatCase kFormatCases[] = {
    {"Comments", "# a comment\n#port = 7\nport = 8\n# em_card = 1\n", 8, 1, 0, 0},
    {"BlankLines", "\n\n   \nport=1002\n\nem_card=0x10\n\n", 1002, 1, 1, 0x10},
    {"BlanksAroundTrimmed", "  port   =   1003  \n\tem_card\t=\t17\t\n", 1003, 1, 1, 17},
    {"Crlf", "port = 1004\r\nem_card = 0xAB\r\n", 1004, 1, 1, 0xAB},
    {"ByteOrderMark", "\xEF\xBB\xBFport = 1005\nem_card = 5\n", 1005, 1, 1, 5},
    {"UpperHex", "port = 0X3ED\nem_card = 0XFF\n", 1005, 1, 1, 0xFF},
    {"LastValueWins", "port = 1\nport = 1006\n", 1006, 1, 0, 0},
    {"UnknownKeySkipped", "colour = blue\nport = 1007\n", 1007, 1, 0, 0},
    {"LineWithoutEqualsSkipped", "port 1008\n", 1001, 1, 0, 0},
    {"BadNumberKeepsDefault", "port = ten\n", 1001, 1, 0, 0},
    {"TrailingJunkKeepsDefault", "port = 1009x\n", 1001, 1, 0, 0},
    {"EmCardTooBig", "em_card = 0x100000000\n", 1001, 1, 0, 0},
    {"EmCardNegative", "em_card = -1\n", 1001, 1, 0, 0},
    {"EmCardLargest", "em_card = 4294967295\n", 1001, 1, 1, 0xFF},
    {"BadChoiceKeepsDefault", "lookup = maybe\nem_card = 3\n", 1001, 1, 1, 3},
    {"EmptyFile", "", 1001, 1, 0, 0},
    // A number is digits of its base and nothing else.
    {"ZeroByteAfterDigitsKeepsDefault",
     std::string("port = 10\0"
                 "09\n",
                 13),
     1001, 1, 0, 0},
    {"DoublePrefixKeepsDefault", "em_card = 0x0xFF\n", 1001, 1, 0, 0},
    {"BlankAfterPrefixKeepsDefault", "em_card = 0x\t5\n", 1001, 1, 0, 0},
    {"SignAfterPrefixKeepsDefault", "em_card = 0x+5\n", 1001, 1, 0, 0},
};

class ScenarioFormatTest : public ReaderTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(ScenarioFormatTest, IsReadAsDocumented) {
    const FormatCase& c = GetParam();
    device.writeScenario(c.scenario);
    ASSERT_EQ(vrn().init(c.port, 9600), c.expectedInit);
    std::uint8_t buffer[16] = {};
    std::uint8_t status = 0;
    EXPECT_EQ(vrn().lookupCard(2, buffer, &status), c.expectedEm);
    if (c.expectedEm == 1) {
        EXPECT_EQ(buffer[4], c.emLow);
    }
}

INSTANTIATE_TEST_SUITE_P(Format, ScenarioFormatTest, ::testing::ValuesIn(kFormatCases),
                         [](const auto& info) { return std::string(info.param.name); });

using ScenarioTest = ReaderTest;

// A scenario that is no regular file reads as missing, at once: the reader
// answers on its default port, not on the one the bytes would name.
TEST_F(ScenarioTest, ScenarioThatIsNoRegularFileGivesTheDefaults) {
    if (vorn_test::nonRegularFileKinds().empty())
        GTEST_SKIP() << "no FIFO, socket or terminal here";
    device.removeScenario();
    vorn_test::forEachNonRegularFile(device.path() / "scenario.txt", "port = 1002\n", [&] {
        EXPECT_EQ(vrn().init(1002, 9600), 0);
        EXPECT_EQ(vrn().init(1001, 9600), 1);
        vrn().close(1001);
    });
}

TEST_F(ScenarioTest, IdentityTextWithCrlfAndInnerBlanksKeepsInnerBlanks) {
    device.writeScenario("id.number = 1\r\nid.address =  Main  Street 1 \r\n");
    ASSERT_EQ(vrn().init(1001, 9600), 1);
    std::uint8_t buffer[2048];
    ASSERT_EQ(vrn().readMefire(255, buffer), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer) + 72), "Main  Street 1");
}

// A card that comes and goes: the cards lie on the reader only within their
// window of card lookups, counted over the EM, Mifare and identity lookups
// together since the library was loaded.
struct WindowCase {
    const char* name;
    std::string window;
    std::string found;  // one letter per lookup: E (EM), M (Mifare), I (identity); '-' none
};

void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.name; }

const WindowCase kWindowCases[] = {
    {"NoWindow", "", "EMIEMI"},
    {"ArrivesAtThird", "cards_from_lookup = 3\n", "--IEMI"},
    {"LeavesAfterFourth", "cards_until_lookup = 4\n", "EMIE--"},
    {"ComesAndGoes", "cards_from_lookup = 2\ncards_until_lookup = 4\n", "-MIE--"},
    {"EmptyWindow", "cards_from_lookup = 5\ncards_until_lookup = 4\n", "------"},
    {"ZeroIsNoLookupNumber", "cards_from_lookup = 0\n", "EMIEMI"},
};

class CardWindowTest : public ReaderTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(CardWindowTest, CardsLieOnTheReaderOnlyWithinTheirWindow) {
    const WindowCase& c = GetParam();
    openWith("em_card = 1\nmifare_card = 2\nid.number = 3\n" + c.window);
    std::string found;
    for (int round = 0; round < 2; ++round) {
        std::uint8_t buffer[2048] = {};
        std::uint8_t status = 0;
        found += vrn().lookupCard(2, buffer, &status) == 1 ? 'E' : '-';
        found += vrn().lookupCard(1, buffer, &status) == 1 ? 'M' : '-';
        found += vrn().readMefire(255, buffer) == 1 ? 'I' : '-';
    }
    EXPECT_EQ(found, c.found);
}

INSTANTIATE_TEST_SUITE_P(Windows, CardWindowTest, ::testing::ValuesIn(kWindowCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sim_test

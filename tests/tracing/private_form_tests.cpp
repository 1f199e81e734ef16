// The private form of a trace: what it keeps of a card (the shape) and what
// it replaces (every letter, digit and character), and the setting that
// keeps everything.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/tooling.h"
#include "readers/tracing/private_form.h"
#include "readers/tracing/settings.h"
#include "sample_cards.h"
#include "vendor/id_card_record.h"
#include "vendor/vrn_api.h"

namespace tracing_test {
namespace {

using tracing::Placeholders;

// Byte by byte: a digit, an ASCII letter, a two-byte character's lead or
// trail, or the byte itself.
std::string shapeOf(const std::string& cp936) {
    std::string shape;
    for (std::size_t i = 0; i < cp936.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(cp936[i]);
        if (std::isdigit(c)) {
            shape += 'd';
        } else if (std::isalpha(c)) {
            shape += std::isupper(c) ? 'A' : 'a';
        } else if (c >= 0x81 && i + 1 < cp936.size()) {
            shape += "LT";
            ++i;
        } else {
            shape += cp936[i];
        }
    }
    return shape;
}

struct TextCase {
    const char* name;
    std::string utf8;
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

class PlaceholderTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(PlaceholderTextTest, KeepsTheShapeAndReplacesTheContent) {
    const std::string original = platform::utf8ToCp936(GetParam().utf8);
    Placeholders placeholders(7);
    const std::string made = placeholders.text(original);
    EXPECT_EQ(made.size(), original.size());
    EXPECT_EQ(shapeOf(made), shapeOf(original));
    for (std::size_t i = 0; i + 1 < original.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(original[i]);
        if (c >= 0x81) {
            EXPECT_EQ(made.substr(i, 2), platform::utf8ToCp936("某"));
            ++i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PlaceholderTextTest,
                         ::testing::Values(TextCase{"Name", "张三"},
                                           TextCase{"Address", "北京市东城区景山前街4号"},
                                           TextCase{"Validity", "20100101-20300101"},
                                           TextCase{"MixedWithBlanks", " Room 12, 3号楼 "},
                                           TextCase{"WindowsPath", "C:\\Photos\\zp.bmp"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlaceholderTest, EightDigitsBecomeADate) {
    Placeholders placeholders(3);
    for (int i = 0; i < 50; ++i) {
        const std::string date = placeholders.text("19491231");
        // A date checked as the identity number checks its own.
        EXPECT_TRUE(tracing::isValidIdentityNumber("110105" + date.substr(2) + "123")) << date;
    }
}

TEST(PlaceholderTest, HalfACharacterAtTheEndStaysHalf) {
    Placeholders placeholders(1);
    const std::string cut = platform::utf8ToCp936("张三").substr(0, 3);
    const std::string made = placeholders.text(cut);
    EXPECT_EQ(made, platform::utf8ToCp936("某").substr(0, 2) + made.substr(2, 1));
    EXPECT_GE(static_cast<unsigned char>(made[2]), 0x81);
}

struct NumberCase {
    const char* name;
    std::string number;
    bool valid;  // the placeholder passes the number's checks
};

void PrintTo(const NumberCase& c, std::ostream* out) { *out << c.name; }

class PlaceholderNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(PlaceholderNumberTest, KeepsTheLengthAndTheChecks) {
    const NumberCase& c = GetParam();
    // Enough loads that every digit is drawn at each place.
    for (std::uint64_t seed = 0; seed < 200; ++seed) {
        Placeholders placeholders(seed);
        const std::string made = placeholders.identityNumber(c.number);
        EXPECT_EQ(made.size(), c.number.size());
        EXPECT_NE(made, c.number);
        EXPECT_EQ(tracing::isValidIdentityNumber(made), c.valid) << made;
        EXPECT_EQ(shapeOf(made).substr(0, 17), shapeOf(c.number).substr(0, 17));
        // No region code begins with 0.
        if (c.valid) {
            EXPECT_NE(made[0], '0') << made;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PlaceholderNumberTest,
                         ::testing::Values(NumberCase{"SampleCard", vorn_test::kIdentityNumber,
                                                      true},
                                           NumberCase{"CheckDigitNotX", "110101199001011237", true},
                                           NumberCase{"OldFifteenDigits", "110101900101123", true},
                                           NumberCase{"TooShortIsADigitText", "1234567", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A check character written as a small x stays small where the placeholder
// needs an X.
TEST(PlaceholderTest, SmallCheckCharacterStaysSmall) {
    int letters = 0;
    for (std::uint64_t seed = 0; seed < 200; ++seed) {
        Placeholders placeholders(seed);
        const std::string made = placeholders.identityNumber("11010519491231002x");
        ASSERT_TRUE(tracing::isValidIdentityNumber(made)) << made;
        if (!std::isdigit(static_cast<unsigned char>(made[17]))) {
            EXPECT_EQ(made[17], 'x') << made;
            ++letters;
        }
    }
    EXPECT_GT(letters, 0);
}

// The blanks a reader pads the field with stay around the placeholder.
TEST(PlaceholderTest, BlanksAroundTheNumberStay) {
    Placeholders placeholders(4);
    const std::string made = placeholders.identityNumber(" 11010519491231002X  ");
    ASSERT_EQ(made.size(), 21u);
    EXPECT_EQ(made.substr(0, 1) + made.substr(19), "   ");
    EXPECT_TRUE(tracing::isValidIdentityNumber(made.substr(1, 18))) << made;
}

// Each load draws its own placeholders: two traces of one card differ.
TEST(PlaceholderTest, EachLoadDrawsItsOwn) {
    const std::string digits = "1234567890123456";
    EXPECT_NE(Placeholders::fresh().text(digits), Placeholders::fresh().text(digits));
}

TEST(PlaceholderTest, TheSampleNumberPassesTheChecksThePlaceholdersKeep) {
    EXPECT_TRUE(tracing::isValidIdentityNumber(vorn_test::kIdentityNumber));
    EXPECT_FALSE(tracing::isValidIdentityNumber("110105194912310021"));  // wrong check
    EXPECT_FALSE(tracing::isValidIdentityNumber("11010519491331002X"));  // month 13
}

TEST(PlaceholderTest, LookupBytesChangeButZeroStaysZero) {
    std::uint8_t buffer[vendor::kLookupBufferSize] = {0x00, 0x12, 0xFF, 0x01, 0x00, 0xA5};
    std::uint8_t original[vendor::kLookupBufferSize];
    std::memcpy(original, buffer, sizeof buffer);
    // Enough loads that every other value is drawn for each byte.
    for (std::uint64_t seed = 0; seed < 1000; ++seed) {
        std::memcpy(buffer, original, sizeof buffer);
        Placeholders placeholders(seed);
        placeholders.hideLookup(buffer);
        for (int i = 0; i < vendor::kLookupBufferSize; ++i) {
            ASSERT_EQ(buffer[i] == 0, original[i] == 0) << i;
            if (original[i] != 0) {
                ASSERT_NE(buffer[i], original[i]) << i << " at seed " << seed;
            }
        }
    }
}

TEST(PlaceholderTest, BlockFieldsEndAtTheirZeroWithNothingBehindIt) {
    std::uint8_t block[vendor::kIdCardRecordSize] = {};
    const vendor::FieldLayout name = vendor::id_field::kName;
    const vendor::FieldLayout sex = vendor::id_field::kSex;
    std::memcpy(block + name.offset, "Li\0Wang", 7);  // a rest behind the end
    std::memset(block + sex.offset, 'M', sex.width);  // no zero in the width
    Placeholders placeholders(5);
    placeholders.hideIdentityBlock(block);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block + name.offset), 7),
              std::string("Xx\0\0\0\0\0", 7));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block + sex.offset), sex.width),
              std::string(sex.width, 'X'));
    EXPECT_EQ(block[vendor::id_field::kNation.offset], 0);
}

// The photo's path may name the site's folders, a user's among them.
TEST(PlaceholderTest, PhotoPathIsHiddenToo) {
    std::uint8_t block[vendor::kIdCardRecordSize] = {};
    const vendor::FieldLayout photo = vendor::id_field::kPhotoPath;
    const std::string path = "C:\\Users\\Zhang3\\zp.bmp";
    std::memcpy(block + photo.offset, path.data(), path.size());
    Placeholders placeholders(5);
    placeholders.hideIdentityBlock(block);
    const std::string made(reinterpret_cast<char*>(block + photo.offset));
    EXPECT_EQ(shapeOf(made), shapeOf(path));
    EXPECT_EQ(made.find("Zhang"), std::string::npos) << made;
}

// A whole trace: only its buffer lines change; a buffer line that cannot be
// read is left out, and every other byte stays, line ends and null buffers
// included.
TEST(PrivateTraceTest, HidesTheBuffersAndKeepsEveryOtherLineAsItIs) {
    const std::string personal = "4c69205769";  // "Li Wi": no whole buffer
    const std::string lookup = "a512345678a5a5a5a5a5a5a5a5a5a5a5";
    const std::string trace =
        "VRN_Init(1001,9600) = 1\r\n"
        "  time 0 1\r\n"
        "VRN_LookupCard(2) = 1\r\n"
        "  time 3 1\r\n"
        "  lookup " +
        lookup +
        "\r\n"
        "VRN_LookupCard(1) = 0\n"
        "  time 4 0\n"
        "  lookup null\n"
        "VRN_ReadMefire(255) = 1\n"
        "  time 5 1\n"
        "  block " +
        personal +
        "\n"
        "  photo none\n"
        "VRN_GT_Halt() = 1";
    Placeholders placeholders(9);
    const std::string made = tracing::privateTrace(trace, placeholders);
    const std::string lookupLine = "  lookup ";
    const std::size_t at = made.find(lookupLine);
    ASSERT_NE(at, std::string::npos) << made;
    const std::string hidden = made.substr(at + lookupLine.size(), lookup.size());
    EXPECT_NE(hidden, lookup);
    EXPECT_EQ(made.find(personal), std::string::npos) << made;
    std::string expected = trace;
    expected.replace(expected.find(lookup), lookup.size(), hidden);
    const std::string blockLine = "  block " + personal + "\n";
    expected.erase(expected.find(blockLine), blockLine.size());
    EXPECT_EQ(made, expected);
}

struct PersonalSettingCase {
    const char* settings;
    bool keeps;
};
// By its text: gtest would otherwise print the padding bytes.
void PrintTo(const PersonalSettingCase& c, std::ostream* os) { *os << c.settings; }

class PersonalSettingTest : public ::testing::TestWithParam<PersonalSettingCase> {};

TEST_P(PersonalSettingTest, OnlyKeepKeepsPersonalData) {
    EXPECT_EQ(tracing::keepsPersonalData(GetParam().settings), GetParam().keeps)
        << GetParam().settings;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PersonalSettingTest,
    ::testing::Values(PersonalSettingCase{"", false},
                      PersonalSettingCase{"[trace]\npersonal = keep\n", true},
                      PersonalSettingCase{"[TRACE]\nPersonal=\"Keep\"\n", true},
                      PersonalSettingCase{"[trace]\npersonal = yes\n", false},
                      PersonalSettingCase{"[trace]\npersonal =\n", false},
                      PersonalSettingCase{"[other]\npersonal = keep\n", false}));

}  // namespace
}  // namespace tracing_test

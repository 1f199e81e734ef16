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
    for (std::uint64_t seed = 0; seed < 20; ++seed) {
        Placeholders placeholders(seed);
        const std::string made = placeholders.identityNumber(c.number);
        EXPECT_EQ(made.size(), c.number.size());
        EXPECT_NE(made, c.number);
        EXPECT_EQ(tracing::isValidIdentityNumber(made), c.valid) << made;
        EXPECT_EQ(shapeOf(made).substr(0, 17), shapeOf(c.number).substr(0, 17));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PlaceholderNumberTest,
                         ::testing::Values(NumberCase{"SampleCard", vorn_test::kIdentityNumber,
                                                      true},
                                           NumberCase{"CheckDigitNotX", "110101199001011237", true},
                                           NumberCase{"OldFifteenDigits", "110101900101123", true},
                                           NumberCase{"TooShortIsADigitText", "1234567", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlaceholderTest, TheSampleNumberPassesTheChecksThePlaceholdersKeep) {
    EXPECT_TRUE(tracing::isValidIdentityNumber(vorn_test::kIdentityNumber));
    EXPECT_FALSE(tracing::isValidIdentityNumber("110105194912310021"));  // wrong check
    EXPECT_FALSE(tracing::isValidIdentityNumber("11010519491331002X"));  // month 13
}

TEST(PlaceholderTest, LookupBytesChangeButZeroStaysZero) {
    std::uint8_t buffer[vendor::kLookupBufferSize] = {0x00, 0x12, 0xFF, 0x01, 0x00, 0xA5};
    std::uint8_t original[vendor::kLookupBufferSize];
    std::memcpy(original, buffer, sizeof buffer);
    Placeholders placeholders(11);
    placeholders.hideLookup(buffer);
    for (int i = 0; i < vendor::kLookupBufferSize; ++i) {
        EXPECT_EQ(buffer[i] == 0, original[i] == 0) << i;
        if (original[i] != 0) {
            EXPECT_NE(buffer[i], original[i]) << i;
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

// The card-record shapes on their own: number texts, field lists, photo
// names; and the settings loader and the once-read settings.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "device_workspace.h"
#include "hardware_vorn/connection/reader_settings.h"
#include "hardware_vorn/reader_state.h"
#include "hardware_vorn/reading/card_records.h"
#include "sample_cards.h"

namespace vorn {
namespace {

// Tests the steps that turn raw card bytes into texts, without a device: card numbers, identity
// fields and photo names, followed by loading settings and keeping a value read once. Buffers with
// chosen leading bytes and identity blocks filled field by field supply the input. The append
// functions add to the caller's list: an empty list ends with thirteen entries, and one that
// already holds thirteen or more just grows by ten. The identity number returned by decoding is
// the same text as the fifth entry added.
CardLookupBuffer bufferWith(std::initializer_list<std::uint8_t> bytes, std::uint8_t rest = 0) {
    CardLookupBuffer buffer;
    // The filler goes into the bytes after the given ones. A filler other than zero would change
    // the result if a conversion read beyond its own four bytes.
    std::memset(buffer.bytes, rest, sizeof buffer.bytes);
    std::size_t i = 0;
    for (std::uint8_t b : bytes) buffer.bytes[i++] = b;
    return buffer;
}

// Each buffer has two expected texts because the two conversions read different bytes in opposite
// orders.
struct NumberCase {
    const char* name;
    CardLookupBuffer buffer;
    std::string em;
    std::string mifare;
};

TEST(CardNumberText, ReadsTheNumberBytesInEachCardsOrder) {
    // In the first case the EM number takes bytes 1 to 4, highest first: 0x0012D687 is 1234567,
    // padded to "0001234567". The Mifare number takes bytes 0 to 3, lowest first: 0xD61200EE is
    // 3591504110. The second case reverses the five bytes, so the two results swap.
    const NumberCase cases[] = {
        // Byte 0 is not part of an EM number; bytes 4 on are not part of a Mifare one.
        {"em layout", bufferWith({0xEE, 0x00, 0x12, 0xD6, 0x87}, 0x5A), "0001234567", "3591504110"},
        {"mifare layout", bufferWith({0x87, 0xD6, 0x12, 0x00, 0xEE}, 0x5A), "3591504110",
         "0001234567"},
        {"all zero", bufferWith({}), "0000000000", "0000000000"},
        {"all ones", bufferWith({}, 0xFF), "4294967295", "4294967295"},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(emCardNumber(c.buffer), c.em) << c.name;
        EXPECT_EQ(mifareCardNumber(c.buffer), c.mifare) << c.name;
        // Ten digits hold the largest 32-bit value, 4294967295, so zero padding gives a fixed
        // length without cutting anything.
        EXPECT_EQ(emCardNumber(c.buffer).size(), 10u) << c.name;
    }
}

TEST(NumberFields, EmptyListGetsThirteenEntriesWithTheNumberFifth) {
    CardFieldList fields;
    appendNumberFields(fields, "0001234567");
    ASSERT_EQ(fields.size(), 13u);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Index 4 is the place of the number; the other twelve entries must exist but stay empty.
        EXPECT_EQ(fields[i], i == 4 ? "0001234567" : "") << "entry " << i;
    }
}

TEST(NumberFields, FullListKeepsEverythingAndGetsNoPadding) {
    CardFieldList fields(14, "old");
    appendNumberFields(fields, "0000000001");
    // Ten entries are added to the fourteen, giving 24, and the number lands at 14 + 4 = 18.
    ASSERT_EQ(fields.size(), 24u);
    EXPECT_EQ(fields[13], "old");
    EXPECT_EQ(fields[18], "0000000001");
}

// An identity data block built field by field.
class IdentityBlock {
  public:
    // Zero filling makes fields that are never set read as empty text.
    IdentityBlock() { std::memset(bytes_, 0, sizeof bytes_); }
    IdentityBlock& set(vendor::FieldLayout field, const std::string& text) {
        // Clearing the field first matters when it is set twice, as in the validity test: a
        // shorter text would otherwise keep the tail of the longer one before it.
        std::memset(bytes_ + field.offset, 0, field.width);
        // A text as long as the field fills it completely and leaves no terminating zero; a longer
        // one is cut at the width.
        std::memcpy(bytes_ + field.offset, text.data(), std::min(text.size(), field.width));
        return *this;
    }
    IdCardRecord record() const { return IdCardRecord{bytes_}; }

  private:
    std::uint8_t bytes_[vendor::kIdCardRecordSize];
};

IdentityBlock sampleBlock() {
    namespace f = vendor::id_field;
    IdentityBlock block;
    // Several values carry spaces or a tab at their ends so that trimming shows in the result.
    block.set(f::kName, " Zhang San ")
        .set(f::kSex, "M")
        .set(f::kNation, "Han\t")
        .set(f::kBirth, "19491231")
        .set(f::kAddress, "  4 Jingshan Front St ")
        .set(f::kIdNumber, " 11010519491231002X  ")
        .set(f::kAuthority, "Dongcheng")
        .set(f::kValidity, " 20100101-20300101 ")
        .set(f::kPhotoPath, "/tmp/zp.bmp");
    return block;
}

TEST(IdentityFields, EmptyListGetsTheTrimmedFieldsInListOrder) {
    CardFieldList fields;
    const std::string number = appendIdentityFields(fields, sampleBlock().record());
    EXPECT_EQ(number, "11010519491231002X");
    // The list order is not the block's: the identity number comes before the address. Validity
    // takes two entries, 7 and 8, and the last four are empty. The photo path is not part of the
    // list.
    EXPECT_EQ(fields, (CardFieldList{"Zhang San", "M", "Han", "19491231", "11010519491231002X",
                                     "4 Jingshan Front St", "Dongcheng", "20100101", "20300101", "",
                                     "", "", ""}));
}

TEST(IdentityFields, ValidityIsSplitOnlyIntoExactlyTwoParts) {
    struct ValidityCase {
        std::string validity;
        std::string start;
        std::string end;
    };
    // "2010-01-01" has three parts, so it stays whole as the start and the end is empty. A lone
    // "-" splits into two empty parts. Trimming happens before the split, so the blanks around an
    // inner dash remain in the parts.
    const ValidityCase cases[] = {
        {"20100101-20200101", "20100101", "20200101"},
        {"20100101-长期", "20100101", "长期"},
        {"20100101", "20100101", ""},
        {"2010-01-01", "2010-01-01", ""},
        {"-", "", ""},
        {"", "", ""},
        {"   ", "", ""},
        {"20100101 - 20200101", "20100101 ", " 20200101"},
    };
    for (const ValidityCase& c : cases) {
        CardFieldList fields;
        appendIdentityFields(fields,
                             sampleBlock().set(vendor::id_field::kValidity, c.validity).record());
        // Entries 7 and 8 are read next, so a shorter list has to stop the test here.
        ASSERT_EQ(fields.size(), 13u) << c.validity;
        EXPECT_EQ(fields[7], c.start) << c.validity;
        EXPECT_EQ(fields[8], c.end) << c.validity;
    }
}

TEST(IdentityFields, UnterminatedFieldsStopAtTheirWidth) {
    namespace f = vendor::id_field;
    IdentityBlock block;
    const vendor::FieldLayout all[] = {f::kName,      f::kSex,      f::kNation,
                                       f::kBirth,     f::kAddress,  f::kIdNumber,
                                       f::kAuthority, f::kValidity, f::kPhotoPath};
    // With every byte of every field set to 'A' there is no zero to stop at, so a read past a
    // field's width would return a longer text.
    for (vendor::FieldLayout field : all) block.set(field, std::string(field.width, 'A'));

    CardFieldList fields;
    const std::string number = appendIdentityFields(fields, block.record());
    EXPECT_EQ(number, std::string(36, 'A'));
    EXPECT_EQ(fields[0], std::string(30, 'A'));
    EXPECT_EQ(fields[1], std::string(6, 'A'));
    EXPECT_EQ(fields[5], std::string(70, 'A'));
    EXPECT_EQ(fields[6], std::string(30, 'A'));
    // The 32 letters contain no dash, so the whole validity goes into the start entry.
    EXPECT_EQ(fields[7], std::string(32, 'A'));
    // The path is read directly from the record because the field list has no entry for it.
    EXPECT_EQ(fieldText(block.record(), f::kPhotoPath), std::string(1024, 'A'));
}

TEST(IdentityFields, NonEmptyListIsAppendedToWithoutPadding) {
    CardFieldList fields(13, "old");
    appendIdentityFields(fields, sampleBlock().record());
    // 13 + 10 = 23 entries; the name follows the old ones at 13 and the number is at 13 + 4 = 17.
    ASSERT_EQ(fields.size(), 23u);
    EXPECT_EQ(fields[12], "old");
    EXPECT_EQ(fields[13], "Zhang San");
    EXPECT_EQ(fields[17], "11010519491231002X");
}

// A read decodes the block once, for its own list, and gives the caller's
// list those entries: the caller must see what decoding into it would give,
// padding included, whatever the list held.
TEST(IdentityFields, CallersListGetsTheReadsEntriesAsIfDecodedIntoIt) {
    CardFieldList readFields;
    appendIdentityFields(readFields, sampleBlock().record());
    // Ten entries are added, so lists of 0 to 2 end below thirteen and depend on padding, 3
    // reaches thirteen exactly, and the larger ones go past it.
    for (std::size_t before : {0u, 1u, 2u, 3u, 4u, 13u, 20u}) {
        CardFieldList decoded(before, "old");
        appendIdentityFields(decoded, sampleBlock().record());
        CardFieldList copied(before, "old");
        appendIdentityEntries(copied, readFields);
        EXPECT_EQ(copied, decoded) << before << " entries before";
    }
}

TEST(PhotoName, IsOneFileDirectlyInsideImg) {
    using vorn_test::photoNameWith;
    // Separators, wildcards, quotes, angle brackets, the bar and control characters each become
    // one underscore, so "C:/evil" turns into "C__evil". Dots, blanks and percent signs stay. The
    // replacement has to go character by character, because a byte that looks like a separator may
    // be the second half of a double-byte character.
    const std::pair<std::string, std::string> cases[] = {
        {"11010519491231002X", photoNameWith("11010519491231002X")},
        {"", photoNameWith("")},
        {"..\\..\\windows\\x", photoNameWith(".._.._windows_x")},
        {"C:/evil", photoNameWith("C__evil")},
        {"%s%n", photoNameWith("%s%n")},
        {"a<b>c:d\"e/f\\g|h?i*j", photoNameWith("a_b_c_d_e_f_g_h_i_j")},
        {"1\t2\r\n3\x1f", photoNameWith("1_2__3_")},
        // GBK characters whose trail byte is 0x5C ("\\") or 0x7C ("|") stay whole.
        {"\x95\x5c\x81\x7c", photoNameWith("\x95\x5c\x81\x7c")},
        // A lead byte with no valid trail byte is a byte of its own.
        {"\x81:\x81", photoNameWith("\x81_\x81")},
        {"\x7f~ ", photoNameWith("\x7f~ ")},
        // 0x80 is a character of its own, never a lead byte.
        {"\x80\\", photoNameWith("\x80_")},
        {"\x80|", photoNameWith("\x80_")},
        {"\x80"
         "A",
         photoNameWith("\x80"
                       "A")},
        // "P" and the number must not make a name Windows keeps for a device
        // (PRN, with any extension, is the printer).
        {"RN", photoNameWith("_N")},
        {"rn", photoNameWith("_n")},
        {"Rn.1", photoNameWith("_n.1")},
        {"RN  .x", photoNameWith("_N  .x")},
        {"RN1", photoNameWith("RN1")},
        {"RNA", photoNameWith("RNA")},
        {"R", photoNameWith("R")},
        {"RN:", photoNameWith("RN_")},
        // The trail byte 0x5C is no separator: the name is not LPT1.
        {"\x81\\LPT1", photoNameWith("\x81\\LPT1")},
    };
    for (const auto& c : cases) EXPECT_EQ(photoFileName(c.first), c.second) << c.first;
}

TEST(PhotoName, IsLoggedWithTheNumberMasked) {
    using vorn_test::photoNameWith;
    const std::pair<std::string, std::string> cases[] = {
        {"11010519491231002X", photoNameWith("110105**********2X")},
        {"110105491231002", photoNameWith("110105*******02")},
        // Shorter than any identity number: nothing of it shown.
        {"12345678901234", photoNameWith("**************")},
        {"RN", photoNameWith("**")},
        {"", photoNameWith("")},
        // One "*" for each double-byte character, never half of one shown.
        {"\xD5\xC5"
         "1101051949123100\xC8\xFD",
         photoNameWith("\xD5\xC5"
                       "11010**********0\xC8\xFD")},
        // Inside the masked middle too: "\xD5\xC5" and "\x95\x5C" are one "*" each.
        {"110105\xD5\xC5"
         "194912310\x95\x5C"
         "2X",
         photoNameWith("110105***********2X")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(loggedPhotoName(photoFileName(c.first)), c.second) << c.first;
    }
}

// --- settings ---------------------------------------------------------------

class SettingsFile : public ::testing::Test {
  protected:
    // The tests of this fixture share one file name, so the destructor removes the file to keep it
    // from reaching the next test.
    SettingsFile() : path_(vorn_test::binDirectory() / "settings-test.ini") {}
    ~SettingsFile() override { std::filesystem::remove(path_); }
    // Returns a reference to the fixture's own settings, so a second load changes what an earlier
    // reference shows.
    const ReaderSettings& load(const std::string& text) {
        vorn_test::writeFile(path_, text);
        loadReaderSettings(path_.string(), settings_);
        return settings_;
    }
    std::filesystem::path path_;
    ReaderSettings settings_{};
};

TEST_F(SettingsFile, MissingSectionGivesEveryDefault) {
    // ComPort=7 stands in another section and must not be picked up; the expected port is the
    // default 1.
    const ReaderSettings& s = load("[other]\nComPort=7\n");
    EXPECT_EQ(s.ComPort, 1);
    EXPECT_EQ(s.ComBaud, 115200);
    EXPECT_EQ(s.BeepTime, 3);
    EXPECT_EQ(s.HaveEM, 1);
    EXPECT_EQ(s.HaveMefire, 1);
    EXPECT_EQ(s.Have2ID, 1);
    EXPECT_EQ(s.AwaysReset, 0);
    EXPECT_EQ(s.AwaysTime, 0);
    EXPECT_EQ(s.ResetBeforeOP, 0);
    EXPECT_EQ(s.RestTime, 0);
    EXPECT_EQ(s.RestTimeOK, 100);
}

TEST_F(SettingsFile, ValuesAreStoredAsReadWithoutValidation) {
    // Only the conversion to int changes a value: odd ports, negative switches and a switch of 2
    // or 5 all arrive as written. 2147483648 is one above the largest int and wraps to the
    // smallest.
    const ReaderSettings& s = load(
        "[Config]\nComPort=1003\nComBaud=9600\nBeepTime=300\nHaveEM=2\nHaveMefire=0\n"
        "Have2ID=-1\nAwaysReset=5\nAwaysTime=-1\nResetBeforeOP=1\nRestTime=2147483648\n"
        "RestTimeOK=0\n");
    EXPECT_EQ(s.ComPort, 1003);
    EXPECT_EQ(s.ComBaud, 9600);
    EXPECT_EQ(s.BeepTime, 300);
    EXPECT_EQ(s.HaveEM, 2);
    EXPECT_EQ(s.HaveMefire, 0);
    EXPECT_EQ(s.Have2ID, -1);
    EXPECT_EQ(s.AwaysReset, 5);
    EXPECT_EQ(s.AwaysTime, -1);
    EXPECT_EQ(s.ResetBeforeOP, 1);
    EXPECT_EQ(s.RestTime, INT32_MIN);
    EXPECT_EQ(s.RestTimeOK, 0);
}

TEST_F(SettingsFile, EachLoadOverwritesEveryField) {
    load("[Config]\nComPort=9\nRestTime=50\n");
    // The section is now empty. ComPort must go from 9 back to 1 and RestTime from 50 to 0, since
    // both loads fill the same object.
    const ReaderSettings& s = load("[Config]\n");
    EXPECT_EQ(s.ComPort, 1);
    EXPECT_EQ(s.RestTime, 0);
}

// --- the once-read settings --------------------------------------------------

// A host call that throws while the setting is read leaves it unread, so the
// next use reads the file again; once read, it is kept.
TEST(OnceSettingTest, AFillThatThrowsIsTriedAgainThenKept) {
    OnceSetting setting;
    // The return type is spelled out because a lambda that only throws would otherwise be deduced
    // as returning void.
    EXPECT_THROW(onceValue(setting, []() -> unsigned { throw std::runtime_error("config"); }),
                 std::runtime_error);
    // Zero is used on purpose: a kept 0 has to count as already read, so the next call must not
    // run its own function and return 1.
    EXPECT_EQ(onceValue(setting, [] { return 0u; }), 0u);
    EXPECT_EQ(onceValue(setting, [] { return 1u; }), 0u);
}

}  // namespace
}  // namespace vorn

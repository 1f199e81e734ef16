// VRN_ReadMefire: the identity block in code page 936 at the layout's
// offsets, the unterminated mode, the photo, and id_read_result.
#include <cstring>
#include <filesystem>
#include <vector>

#include "reader_test.h"
#include "vendor/id_card_record.h"

namespace sim_test {
namespace {

namespace fs = std::filesystem;
using vendor::FieldLayout;
namespace field = vendor::id_field;

constexpr std::uint8_t kGuard = 0x5A;
constexpr std::size_t kBufferSize = 2048;

// The same text serves twice: scenarioOf puts the UTF-8 into the scenario, and the tests convert
// it to code page 936 to work out the bytes expected at the layout's offset and width.
struct TextField {
    const char* key;
    FieldLayout layout;
    const char* utf8;
};

// "张三", "男", "汉", an address in Beijing, an authority of Beijing.
const TextField kZhangSan[] = {
    {"id.name", field::kName, "\xE5\xBC\xA0\xE4\xB8\x89"},
    {"id.sex", field::kSex, "\xE7\x94\xB7"},
    {"id.nation", field::kNation, "\xE6\xB1\x89"},
    {"id.birth", field::kBirth, "19900101"},
    {"id.address", field::kAddress,
     "\xE5\x8C\x97\xE4\xBA\xAC\xE5\xB8\x82\xE4\xB8\x9C\xE5\x9F\x8E\xE5\x8C\xBA"
     "\xE6\x99\xAF\xE5\xB1\xB1\xE5\x89\x8D\xE8\xA1\x97"
     "4"
     "\xE5\x8F\xB7"},
    {"id.number", field::kIdNumber, "11010119900101123X"},
    {"id.authority", field::kAuthority,
     "\xE5\x8C\x97\xE4\xBA\xAC\xE5\xB8\x82\xE5\x85\xAC\xE5\xAE\x89\xE5\xB1\x80"},
    {"id.validity", field::kValidity, "20100101-20200101"},
};

std::string scenarioOf(const TextField* fields, std::size_t count) {
    std::string text = "# an identity card\n";
    for (std::size_t i = 0; i < count; ++i) {
        text += std::string(fields[i].key) + " = " + fields[i].utf8 + "\n";
    }
    return text;
}

const std::string kZhangSanScenario = scenarioOf(kZhangSan, std::size(kZhangSan));

// Returns all bytes of the width, zeros included. Tests that want only the text go through
// c_str(), which stops at the first zero; the others see the padding as well. The buffer must have
// been filled by read() first.
std::string fieldOf(const std::vector<std::uint8_t>& buffer, FieldLayout layout) {
    return std::string(reinterpret_cast<const char*>(buffer.data()) + layout.offset, layout.width);
}

// The last byte is zero whatever the length: with width 6 the two bytes c4 d0 become c4 d0 00 00
// 00 00, and text of six bytes or more keeps five.
std::string zeroEnded(const std::string& bytes, std::size_t width) {
    std::string out = bytes.substr(0, width - 1);
    out.resize(width, '\0');
    return out;
}

// Here the full width goes to text and # fills the rest, so nothing marks the end: with width 6,
// c4 d0 is followed by four #.
std::string filled(const std::string& bytes, std::size_t width) {
    std::string out = bytes.substr(0, width);
    out.resize(width, '#');
    return out;
}

// Goes from the highest byte down, so 36 00 00 00 gives 54. Where char is signed, a byte of 0x80
// or more would spoil the upper bits without the cast. Four bytes must exist at the offset.
std::uint32_t le32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

std::uint16_t le16(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                      static_cast<std::uint8_t>(bytes[at + 1]) << 8);
}

class IdentityTest : public ReaderTest {
  protected:
    // A buffer with guard bytes past its 2048, filled with junk before the
    // read.
    int read(int what = 255) {
        // The guard bytes bring the storage to 2112 bytes, so a short write past the 2048 lands in
        // the vector's own memory and can be seen.
        storage.assign(kBufferSize + 64, kGuard);
        // Junk that is not zero lets the tests tell a cleared buffer from one never touched.
        std::memset(storage.data(), 0xCC, kBufferSize);
        const int result = vrn().readMefire(what, storage.data());
        for (std::size_t i = kBufferSize; i < storage.size(); ++i) {
            EXPECT_EQ(storage[i], kGuard) << "written past the 2048 bytes at " << i;
        }
        buffer.assign(storage.begin(), storage.begin() + kBufferSize);
        return result;
    }

    bool allZero() const {
        for (std::uint8_t byte : buffer) {
            if (byte != 0) return false;
        }
        return true;
    }

    std::string photoPath() const { return device.nativeFile("zp.bmp"); }
    std::string missingPhotoPath() const { return device.nativeFile("missing/zp.bmp"); }

    std::vector<std::uint8_t> storage;
    std::vector<std::uint8_t> buffer;
};

TEST_F(IdentityTest, FieldsAreCp936AtTheLayoutOffsetsZeroEnded) {
    openWith(kZhangSanScenario);
    ASSERT_EQ(read(), 1);
    for (const TextField& f : kZhangSan) {
        const std::string expected = zeroEnded(platform::utf8ToCp936(f.utf8), f.layout.width);
        EXPECT_EQ(hex(fieldOf(buffer, f.layout)), hex(expected)) << f.key;
    }
    // Spot checks against fixed GBK bytes, independent of the conversion.
    EXPECT_EQ(hex(fieldOf(buffer, field::kName).substr(0, 5)), "d5 c5 c8 fd 00");
    EXPECT_EQ(hex(fieldOf(buffer, field::kSex).substr(0, 3)), "c4 d0 00");
    EXPECT_EQ(hex(fieldOf(buffer, field::kNation).substr(0, 3)), "ba ba 00");
    EXPECT_EQ(fieldOf(buffer, field::kValidity).c_str(), std::string("20100101-20200101"));
    EXPECT_EQ(fieldOf(buffer, field::kPhotoPath).c_str(), photoPath());
    // The buffer held 0xCC before the read, so zeros here mean that the library clears all 2048
    // bytes and not just the record. ASSERT stops at the first wrong byte instead of reporting
    // each one.
    for (std::size_t i = vendor::kIdCardRecordSize; i < kBufferSize; ++i) {
        ASSERT_EQ(buffer[i], 0) << "past the record at " << i;
    }
    EXPECT_EQ(device.trace(), std::vector<std::string>{"VRN_ReadMefire(255) = 1"});
}

TEST_F(IdentityTest, FieldsLeftOutAreEmpty) {
    openWith("id.number = 110101199001011234\n");
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(fieldOf(buffer, field::kIdNumber).c_str(), std::string("110101199001011234"));
    for (FieldLayout layout : {field::kName, field::kSex, field::kNation, field::kBirth,
                               field::kAddress, field::kAuthority, field::kValidity}) {
        EXPECT_EQ(fieldOf(buffer, layout), std::string(layout.width, '\0'));
    }
}

// The id.number key puts the card there even with no value; with no id line at all, as in the
// no-card rows of kResultCases, the read finds none.
TEST_F(IdentityTest, EmptyNumberStillMeansACard) {
    openWith("id.number =\nid.name = A\n");
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(fieldOf(buffer, field::kName).c_str(), std::string("A"));
}

TEST_F(IdentityTest, LongFieldsAreCutToWidthLessOne) {
    const std::string longName(40, 'N');
    // 36 times "北": 72 GBK bytes, more than the 70 of the address.
    std::string longAddress;
    for (int i = 0; i < 36; ++i) longAddress += "\xE5\x8C\x97";
    openWith("id.number = 1\nid.name = " + longName + "\nid.address = " + longAddress + "\n");
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(fieldOf(buffer, field::kName), std::string(29, 'N') + '\0');
    const std::string gbk = platform::utf8ToCp936(longAddress);
    ASSERT_EQ(gbk.size(), 72u);
    // The address is 70 bytes wide and keeps 69. At two bytes a character that is 34 whole
    // characters and the first byte of the 35th, so the cut is by bytes and may split a character.
    EXPECT_EQ(hex(fieldOf(buffer, field::kAddress)), hex(gbk.substr(0, 69) + '\0'));
}

TEST_F(IdentityTest, UnterminatedFillsEveryWidthWithoutZero) {
    openWith(kZhangSanScenario + "id_unterminated = 1\n");
    ASSERT_EQ(read(), 1);
    for (const TextField& f : kZhangSan) {
        const std::string expected = filled(platform::utf8ToCp936(f.utf8), f.layout.width);
        const std::string actual = fieldOf(buffer, f.layout);
        EXPECT_EQ(hex(actual), hex(expected)) << f.key;
        EXPECT_EQ(actual.find('\0'), std::string::npos) << f.key;
    }
    const std::string path = fieldOf(buffer, field::kPhotoPath);
    // The path follows the same rule as the text fields, so it can end in # or be cut. The photo
    // is therefore looked for under photoPath() and not under the name in the record.
    EXPECT_EQ(path, filled(photoPath(), field::kPhotoPath.width));
    EXPECT_EQ(path.find('\0'), std::string::npos);
    EXPECT_TRUE(fs::exists(photoPath()));
}

TEST_F(IdentityTest, UnterminatedCutsLongTextToTheWidth) {
    openWith("id.number = 1\nid_unterminated = 1\nid.sex = ABCDEFGH\n");
    ASSERT_EQ(read(), 1);
    EXPECT_EQ(fieldOf(buffer, field::kSex), "ABCDEF");
    // A field missing from the scenario is filled too, with 30 times # for the name, where the
    // default mode leaves zeros.
    EXPECT_EQ(fieldOf(buffer, field::kName), std::string(30, '#'));
}

TEST_F(IdentityTest, PhotoIsAValidBmp) {
    openWith(kZhangSanScenario);
    ASSERT_EQ(read(), 1);
    const std::string path = fieldOf(buffer, field::kPhotoPath).c_str();
    RecordProperty("photo_path", path);
    EXPECT_TRUE(fs::path(path).is_absolute()) << path;
    ASSERT_TRUE(platform::fileExists(path)) << path;
    const std::string bmp = readFile(path);
    // The BMP file header takes 14 bytes and the info header 40. ASSERT ends the test on a shorter
    // file, since the reads below would go past its end.
    ASSERT_GE(bmp.size(), 54u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(le32(bmp, 2), bmp.size()) << "bfSize";
    EXPECT_EQ(le32(bmp, 10), 54u) << "bfOffBits";
    EXPECT_EQ(le32(bmp, 14), 40u) << "biSize";
    const std::uint32_t width = le32(bmp, 18);
    const std::uint32_t height = le32(bmp, 22);
    EXPECT_EQ(width, 102u);
    // le32 has no sign, so a top-down bitmap, whose height is negative, would fail here as a huge
    // number.
    EXPECT_EQ(height, 126u);
    EXPECT_EQ(le16(bmp, 26), 1) << "biPlanes";
    EXPECT_EQ(le16(bmp, 28), 24) << "biBitCount";
    EXPECT_EQ(le32(bmp, 30), 0u) << "biCompression";
    // BMP rows are padded to a multiple of four bytes: 102 pixels take 306, and (306 + 3) / 4 * 4
    // gives 308. With 126 rows that is 38808 bytes of pixels and a file of 38862.
    const std::uint32_t rowBytes = (width * 3 + 3) / 4 * 4;
    EXPECT_EQ(rowBytes, 308u);
    EXPECT_EQ(le32(bmp, 34), rowBytes * height) << "biSizeImage";
    EXPECT_EQ(bmp.size(), 54u + rowBytes * height);
}

TEST_F(IdentityTest, PhotoIsWrittenAnewAtEachRead) {
    openWith(kZhangSanScenario + "photo = write\n");
    ASSERT_EQ(read(), 1);
    // A successful removal proves that the first read wrote the file, so finding it after the
    // second read means it was written again.
    ASSERT_TRUE(fs::remove(photoPath()));
    ASSERT_EQ(read(), 1);
    EXPECT_TRUE(fs::exists(photoPath()));
}

TEST_F(IdentityTest, PhotoMissingNamesAFileThatIsNotThere) {
    openWith(kZhangSanScenario + "photo = missing\n");
    ASSERT_EQ(read(), 1);
    const std::string path = fieldOf(buffer, field::kPhotoPath).c_str();
    EXPECT_EQ(path, missingPhotoPath());
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(photoPath())) << "nothing is written";
    EXPECT_EQ(fieldOf(buffer, field::kIdNumber).c_str(), std::string("11010119900101123X"));
}

struct ResultCase {
    const char* name;
    bool card;
    const char* resultLine;  // null: no id_read_result
    int expected;
    // True only where there is a card and the result is above zero. NoCardPositive returns 5 and
    // still leaves the block empty, so a positive result alone does not mean that data came back.
    bool filledBlock;
};

void PrintTo(const ResultCase& c, std::ostream* out) { *out << c.name; }

const ResultCase kResultCases[] = {
    {"CardDefault", true, nullptr, 1, true},
    {"CardTwo", true, "id_read_result = 2", 2, true},
    {"CardOne", true, "id_read_result = 1", 1, true},
    {"CardFailsZero", true, "id_read_result = 0", 0, false},
    {"CardFailsMinusOne", true, "id_read_result = -1", -1, false},
    {"NoCardDefault", false, nullptr, 0, false},
    {"NoCardPositive", false, "id_read_result = 5", 5, false},
    {"NoCardMinusOne", false, "id_read_result = -1", -1, false},
};

class ReadResultTest : public IdentityTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ReadResultTest, ReturnsTheResultAndFillsOnlyOnSuccessWithACard) {
    const ResultCase& c = GetParam();
    std::string scenario = c.card ? kZhangSanScenario : "em_card = 3\n";
    if (c.resultLine != nullptr) scenario += std::string(c.resultLine) + "\n";
    openWith(scenario);
    EXPECT_EQ(read(), c.expected);
    if (c.filledBlock) {
        EXPECT_EQ(fieldOf(buffer, field::kIdNumber).c_str(), std::string("11010119900101123X"));
        EXPECT_TRUE(fs::exists(photoPath()));
    } else {
        EXPECT_TRUE(allZero()) << "the buffer is cleared and left zero";
        EXPECT_FALSE(fs::exists(photoPath()));
    }
    EXPECT_EQ(device.trace(),
              std::vector<std::string>{"VRN_ReadMefire(255) = " + std::to_string(c.expected)});
}

INSTANTIATE_TEST_SUITE_P(Results, ReadResultTest, ::testing::ValuesIn(kResultCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(IdentityTest, OtherRequestsReadNothing) {
    openWith(kZhangSanScenario);
    EXPECT_EQ(read(1), 0);
    // A failed read with 255 clears the buffer, but a refused request leaves the junk from read()
    // in place.
    EXPECT_EQ(buffer[0], 0xCC) << "the buffer is not touched";
    EXPECT_EQ(device.trace(), std::vector<std::string>{"VRN_ReadMefire(1) = 0"});
}

TEST_F(IdentityTest, NullBufferFails) {
    openWith(kZhangSanScenario);
    // Called directly because read() always passes a buffer. The result is -1, not the 0 of an
    // absent card.
    EXPECT_EQ(vrn().readMefire(255, nullptr), -1);
    EXPECT_FALSE(fs::exists(photoPath()));
}

}  // namespace
}  // namespace sim_test

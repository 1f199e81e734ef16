// doctor --fix: each broken config.ini's suggested copy, read back by the
// host stand-in, gives the settings the site meant; every other setting
// reads as it did.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "hardware_vorn/connection/reader_settings.h"
#include "host/hardware.h"
#include "platform/tooling.h"
#include "tools/vorn_host/config_fix/config_fix.h"
#include "tools/vorn_host/translations/translation.h"

namespace {

namespace fix = vorn_host::config_fix;

// Gives broken config.ini texts to suggest and judges the copy by how it reads, not only by its
// text. The fixture writes the original and then the copy to a temporary file and reads every
// setting of vorn::kSettings from each. A setting named in a case's meant map must have the value
// given there, and any other must read as it did before. The port scan cases work the same way but
// also pass in which ports answered at which baud. portName supplies the port names that suggest
// is given.
std::string portName(int port) { return "port " + std::to_string(port); }

class ConfigFix : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name is part of the path, so tests of this fixture that run at the same time
        // do not share a folder.
        folder_ = std::filesystem::temp_directory_path() /
                  ("vorn-config-fix-" +
                   std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Every setting of the table as the host stand-in reads it from bytes.
    std::map<std::string, std::int32_t> readBack(const std::string& bytes) {
        // Each call overwrites the same file, so the result is a map of values and does not depend
        // on the file afterwards.
        const std::filesystem::path file = folder_ / "read-back.ini";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        std::map<std::string, std::int32_t> values;
        // The map has an entry for each setting in the table, under names such as Config/ComBaud,
        // whether or not the file mentions it. That is why the tests can use before.at without a
        // check.
        for (const vorn::Setting& s : vorn::kSettings) {
            values[std::string(s.section) + "/" + s.key] = static_cast<std::int32_t>(
                kelGetPrivateProfileInt(s.section, s.key, s.defaultValue, file.string()));
        }
        return values;
    }

    std::filesystem::path folder_;
};

// UTF-8 in this source, as code page 936 bytes in the file.
std::string ansi(const std::string& utf8) { return platform::utf8ToCp936(utf8); }

// For ASCII only: each character becomes itself and a zero byte. A [ is 5B 00 in little-endian
// order and 00 5B in big-endian order.
std::string utf16(const std::string& ascii, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : ascii) {
        // The braces build a string of exactly two characters. A literal would end at the zero
        // byte.
        bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    }
    return bytes;
}

// An empty meant says that the copy must read just as the file did. changes counts reasons rather
// than lines: full-width digits in UTF-8 without a mark count as 2 with a single value changed.
struct BrokenFile {
    const char* what;
    std::string bytes;
    std::map<std::string, std::int32_t> meant;  // the settings the fix mends
    std::vector<std::string> kept;              // lines of the copy, UTF-8
    std::size_t changes;
};

TEST_F(ConfigFix, EachBrokenFileReadsBackAsMeant) {
    const std::vector<BrokenFile> files = {
        {"a clean file", "[Config]\r\nComBaud=9600\r\n", {}, {"ComBaud=9600"}, 0},
        // Doctor passes a number that the host reads as written: the copy
        // keeps it too.
        {"a leading zero and a sign",
         "[Config]\r\nComPort=03\r\nComBaud=+9600\r\n",
         {},
         {"ComPort=03", "ComBaud=+9600"},
         0},
        // Past 32 bits the host's number wraps, and doctor warns: the copy
        // writes what the host reads.
        {"a number past 32 bits",
         "[Config]\r\nRestTime=9999999999\r\n",
         {},
         {"RestTime=1410065407"},
         1},
        {"LF line ends", "[Config]\nComBaud=9600\n", {}, {"ComBaud=9600"}, 1},
        {"UTF-8 with a mark, a Chinese comment",
         "\xEF\xBB\xBF; 读卡器\r\n[Config]\r\nComPort=3\r\n",
         {},
         {"; 读卡器", "ComPort=3"},
         1},
        // Windows' profile functions lose the section whose header follows
        // the mark on line 1; the copy, without the mark, keeps it.
        {"UTF-8 with a mark before the first header",
         "\xEF\xBB\xBF[Config]\r\nComBaud=9600\r\n",
         {{"Config/ComBaud", 9600}},
         {"[Config]", "ComBaud=9600"},
         1},
        {"UTF-8 without a mark, full-width digits",
         "[Config]\r\nComBaud=１１５２００\r\n",
         {{"Config/ComBaud", 115200}},
         {"ComBaud=115200"},
         2},
        {"UTF-16 LE",
         utf16("[Config]\r\nComBaud=9600\r\n", false),
         {{"Config/ComBaud", 9600}},
         {"ComBaud=9600"},
         1},
        {"UTF-16 BE", utf16("[port]\r\nfix=1003\r\n", true), {{"port/fix", 1003}}, {"fix=1003"}, 1},
        {"full-width digits",
         ansi("[Config]\r\nComBaud=１１５２００\r\nAwaysTime=－５\r\n"),
         {{"Config/ComBaud", 115200}, {"Config/AwaysTime", -5}},
         {"ComBaud=115200", "AwaysTime=-5"},
         2},
        {"full-width brackets",
         ansi("【Config】\r\nComPort=3\r\n［port］\r\nfix=1003\r\n"),
         {{"Config/ComPort", 3}, {"port/fix", 1003}},
         {"[Config]", "[port]"},
         2},
        {"half full-width brackets",
         ansi("[Config】\r\nComPort=4\r\n【log]\r\nlevel=2\r\n"),
         {{"Config/ComPort", 4}, {"log/level", 2}},
         {"[Config]", "[log]"},
         2},
        {"a full-width equals sign",
         ansi("[Config]\r\nComPort＝３\r\n"),
         {{"Config/ComPort", 3}},
         {"ComPort=3"},
         1},
        {"a key given twice",
         "[Config]\r\nComBaud=9600\r\nComBaud=115200\r\n",
         {},
         {"ComBaud=9600"},
         1},
        {"a key given again in a repeated section",
         "[Config]\r\nComBaud=9600\r\n[port]\r\nfix=-1\r\n[config]\r\ncombaud=19200\r\n",
         {},
         {"ComBaud=9600", "[config]"},
         1},
        {"a comment after the value",
         "[Config]\r\nComPort = 3 ;USB first\r\n",
         {},
         {";USB first", "ComPort=3"},
         2},
        // The number doctor advises, which the site meant.
        {"digits with a comma",
         "[Config]\r\nComBaud=115,200\r\n",
         {{"Config/ComBaud", 115200}},
         {"ComBaud=115200"},
         1},
        {"a COM port by its name",
         "[Config]\r\nComPort=COM3\r\n",
         {{"Config/ComPort", 3}},
         {"ComPort=3"},
         1},
        {"a baud without a number",
         "[Config]\r\nComBaud=fast\r\n",
         {{"Config/ComBaud", 115200}},
         {"ComBaud=115200"},
         1},
        {"a comment right after the digits",
         "[Config]\r\nComPort=3;USB first\r\nComBaud=9600#fast\r\n",
         {},
         {";USB first\r\nComPort=3", "#fast\r\nComBaud=9600"},
         4},
        {"an empty value", "[Config]\r\nHaveEM=\r\n", {}, {"HaveEM=1"}, 1},
        {"a word for a number", "[Config]\r\nHaveEM=yes\r\n", {}, {"HaveEM=0"}, 1},
        {"unknown keys, junk and others' sections",
         ansi("junk=1\r\n[Config]\r\nFoo=bar\r\nComPort=2\r\n【其他】\r\nx=1\r\n"),
         {},
         {"junk=1", "Foo=bar", "ComPort=2", "【其他】", "x=1"},
         0},
    };
    for (const BrokenFile& file : files) {
        SCOPED_TRACE(file.what);
        const fix::Suggestion s = fix::suggest(file.bytes, {}, portName);
        EXPECT_EQ(s.changes.size(), file.changes);
        for (const fix::Change& c : s.changes) EXPECT_FALSE(c.reason.empty());
        // CR LF throughout, nothing but code page 936.
        EXPECT_EQ(s.text.find("\n"), s.text.find("\r\n") + 1);
        for (std::size_t i = s.text.find('\n'); i != std::string::npos;
             i = s.text.find('\n', i + 1)) {
            EXPECT_EQ(s.text[i - 1], '\r');
        }
        const std::string copy = platform::cp936ToUtf8(s.text);
        for (const std::string& line : file.kept) {
            EXPECT_NE(copy.find(line + "\r\n"), std::string::npos) << line << " in\n" << copy;
        }
        const auto before = readBack(file.bytes);
        const auto after = readBack(s.text);
        for (const auto& [setting, value] : after) {
            const auto meant = file.meant.find(setting);
            EXPECT_EQ(value, meant != file.meant.end() ? meant->second : before.at(setting))
                << setting;
        }
        if (file.changes == 0) {
            EXPECT_EQ(s.diff, "");
        }
    }
}

TEST_F(ConfigFix, TheDiffShowsEachChangedLine) {
    const fix::Suggestion s =
        fix::suggest(ansi("[Config]\r\n; 端口\r\nComBaud=9600\r\nComBaud=115200\r\nComPort=３\r\n"),
                     {}, portName);
    // Five old lines become four: the second ComBaud is dropped and ComPort is replaced. The diff
    // is UTF-8 with bare LF, although the file is in code page 936 with CR LF.
    EXPECT_EQ(s.diff,
              "--- config.ini\n+++ config.suggested.ini\n@@ -1,5 +1,4 @@\n"
              " [Config]\n ; 端口\n ComBaud=9600\n-ComBaud=115200\n-ComPort=３\n+ComPort=3\n");
    ASSERT_EQ(s.changes.size(), 2u);
    // Line numbers count from 1 and refer to the original file, so the dropped line has one too.
    EXPECT_EQ(s.changes[0].line, 4u);
    EXPECT_EQ(s.changes[1].line, 5u);
}

// Each reason says what the host reads today and why, and ends with the
// line written.
TEST_F(ConfigFix, EachReasonSaysWhatTheHostReadsToday) {
    struct Case {
        std::string line;  // UTF-8, under [Config]
        const char* reason;
    };
    const Case cases[] = {
        {"ComPort＝３",
         "ComPort＝３ has a full-width ＝ and full-width digits, so the host reads 1; written "
         "ComPort=3"},
        {"ComPort＝3", "ComPort＝3 has a full-width ＝, so the host reads 1; written ComPort=3"},
        {"ComPort=３", "ComPort=３ has full-width digits, so the host reads 0; written ComPort=3"},
        {"HaveEM=", "HaveEM= is empty, so the default 1 counts; written HaveEM=1"},
        {"ComBaud=9600\r\nComBaud=115200",
         "ComBaud=115200: ComBaud is given before, on line 2, and only that one counts; removed"},
        {"ComBaud=fast",
         "ComBaud=fast holds no number and reads as 0; written ComBaud=115200, the default, as "
         "doctor advises"},
        {"ComBaud=115,200",
         "ComBaud=115,200 reads as 115, but the number meant is 115200, as doctor advises; "
         "written ComBaud=115200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const fix::Suggestion s =
            fix::suggest(ansi("[Config]\r\n" + c.line + "\r\n"), {}, portName);
        ASSERT_EQ(s.changes.size(), 1u);
        EXPECT_EQ(s.changes[0].reason, c.reason);
    }
}

// A site that reads Chinese gets the reasons in Chinese.
TEST_F(ConfigFix, ReasonsSpeakTheSitesLanguage) {
    vorn_host::setLanguage(vorn_host::Language::Chinese);
    const fix::Suggestion s = fix::suggest("[Config]\nComBaud=9600x\n", {}, portName);
    vorn_host::setLanguage(vorn_host::Language::English);
    ASSERT_EQ(s.changes.size(), 2u);
    EXPECT_EQ(s.changes[0].reason, "行尾只有 LF；改写为 CR LF");
    EXPECT_EQ(s.changes[1].reason,
              "ComBaud=9600x 被读成 9600：宿主只取开头的数字，忽略其余部分；改写为 ComBaud=9600");
}

struct ScanCase {
    const char* what;
    std::string file;
    std::vector<fix::PortScan> scans;
    std::map<std::string, std::int32_t> meant;
    std::size_t changes;
    const char* lastReason = "answered";  // a part of the last change's reason
};

TEST_F(ConfigFix, APortScanSetsThePortAndBaudThatAnswered) {
    const std::vector<ScanCase> cases = {
        {"a baud no port answers",
         "[Config]\r\nComBaud=9600\r\n",
         {{9600, {}}, {115200, {1001}}},
         {{"Config/ComBaud", 115200}},
         1},
        {"a fixed port where the reader does not answer",
         "[Config]\r\nComPort=1\r\n[port]\r\nfix=1003\r\n",
         {{115200, {1001, 5}}},
         {{"port/fix", 1001}},
         1},
        {"fix=1000, which tries no port",
         "[port]\r\nfix=1000\r\n",
         {{115200, {1002}}},
         {{"port/fix", 1002}},
         1},
        {"a fixed port whose value had a comment",
         "[port]\r\nfix=5 ;USB\r\n",
         {{115200, {1006}}},
         {{"port/fix", 1006}},
         3},
        {"a COM port below the search's start",
         "[Config]\r\nComPort=5\r\n",
         {{115200, {3}}},
         {{"Config/ComPort", 3}},
         1},
        {"the baud added where the file has none",
         "[port]\r\nfix=-1\r\n",
         {{115200, {}}, {19200, {1001}}},
         {{"Config/ComBaud", 19200}},
         1,
         "on port 1001; added ComBaud=19200 under [Config]"},
        {"a reader the settings already reach",
         "[Config]\r\nComPort=1\r\n",
         {{115200, {1002, 3}}},
         {},
         0},
        {"a fixed port that answers", "[port]\r\nfix=7\r\n", {{115200, {1001, 7}}}, {}, 0},
        // With [port] fix, ComPort is tried first.
        {"a fixed port beside the ComPort that answers",
         "[Config]\r\nComPort=3\r\n[port]\r\nfix=1005\r\n",
         {{115200, {3}}},
         {},
         0},
        // fix=1000 tries no port, not even ComPort.
        {"fix=1000 where the reader answers on ComPort",
         "[Config]\r\nComPort=1\r\n[port]\r\nfix=1000\r\n",
         {{115200, {1}}},
         {{"port/fix", 1}},
         1},
        {"no port answering at all",
         "[Config]\r\nComBaud=9600\r\n",
         {{9600, {}}, {115200, {}}},
         {},
         0},
        // The scan is held to the number the site meant, which the copy
        // writes, not to the one the host reads today.
        {"a baud with a comma that the reader answers at",
         "[Config]\r\nComBaud=115,200\r\n",
         {{115200, {1001}}},
         {{"Config/ComBaud", 115200}},
         1,
         "the number meant is 115200"},
        {"a COM port by its name, above the port that answered",
         "[Config]\r\nComPort=COM5\r\n",
         {{115200, {3}}},
         {{"Config/ComPort", 3}},
         2,
         "starts at COM5 and the reader answered only below it, on port 3"},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.what);
        const fix::Suggestion s = fix::suggest(c.file, c.scans, portName);
        EXPECT_EQ(s.changes.size(), c.changes);
        const auto before = readBack(c.file);
        const auto after = readBack(s.text);
        for (const auto& [setting, value] : after) {
            const auto meant = c.meant.find(setting);
            EXPECT_EQ(value, meant != c.meant.end() ? meant->second : before.at(setting))
                << setting << "\n"
                << s.text;
        }
        if (!c.meant.empty()) {
            EXPECT_NE(s.changes.back().reason.find(c.lastReason), std::string::npos)
                << s.changes.back().reason;
        }
        // The copy needs no fix of its own: nothing was left half-changed.
        EXPECT_EQ(fix::suggest(s.text, {}, portName).changes.size(), 0u) << s.text;
    }
}

}  // namespace

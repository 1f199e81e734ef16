// The INI parser (host/ini_file.h).
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "host/ini_file.h"

using host_ini::lookup;
using host_ini::parseIntValue;
using host_ini::Utf8Mark;

namespace {

// Our own files' rule; the mark's own test takes both.
host_ini::IniDocument parseIni(const std::string& text) {
    return host_ini::parseIni(text, Utf8Mark::Skipped);
}

std::string valueOf(const std::string& text, const std::string& section, const std::string& key,
                    Utf8Mark mark = Utf8Mark::Skipped) {
    auto value = lookup(host_ini::parseIni(text, mark), section, key);
    return value ? *value : std::string("<missing>");
}

}  // namespace

TEST(IniParse, SectionsKeysAndBlanks) {
    const std::string text =
        "[Device]\n"
        "Port=5\n"
        "  Baud  =  115200  \n"
        "\tName\t=\tVORN reader\t\n"
        "[ Spaced ]\n"
        "a = 1\n";
    EXPECT_EQ(valueOf(text, "Device", "Port"), "5");
    EXPECT_EQ(valueOf(text, "Device", "Baud"), "115200");
    EXPECT_EQ(valueOf(text, "Device", "Name"), "VORN reader");
    EXPECT_EQ(valueOf(text, "Spaced", "a"), "1");
    EXPECT_EQ(valueOf(text, "Device", "a"), "<missing>");
    EXPECT_EQ(valueOf(text, "Nowhere", "Port"), "<missing>");
}

TEST(IniParse, CommentsAndBlankLines) {
    const std::string text =
        "; leading comment\n"
        "# another\n"
        "\n"
        "[S]\n"
        "   ; indented comment=1\n"
        "\t# indented hash=2\n"
        "\n"
        "   \n"
        "k=v ; not an inline comment\n";
    host_ini::IniDocument document = parseIni(text);
    ASSERT_EQ(document.sections.size(), 1u);
    ASSERT_EQ(document.sections[0].entries.size(), 1u);
    EXPECT_EQ(valueOf(text, "S", "k"), "v ; not an inline comment");
    EXPECT_EQ(valueOf(text, "S", "; indented comment"), "<missing>");
}

TEST(IniParse, CrLfAndMixedLineEnds) {
    EXPECT_EQ(valueOf("[Device]\r\nPort=7\r\nBaud=9600\r\n", "Device", "Baud"), "9600");
    // Last line without a newline, mixed endings.
    EXPECT_EQ(valueOf("[A]\r\nx=1\ny=2", "A", "y"), "2");
}

// A UTF-8 mark: our own files skip it; config.ini, as Windows' profile
// functions read it, has it as three bytes of line 1.
TEST(IniParse, Utf8MarkAsEachFileTakesIt) {
    struct Case {
        const char* name;
        std::string text;
        const char* section;
        const char* key;
        const char* skipped;  // the value read with Utf8Mark::Skipped
        const char* onLine1;  // with Utf8Mark::OnLine1
    };
    const std::string mark = "\xEF\xBB\xBF";
    const Case cases[] = {
        {"header on line 1", mark + "[Device]\r\nPort=7\r\n", "Device", "Port", "7", "<missing>"},
        {"blank before the header", mark + " [Device]\nPort=7\n", "Device", "Port", "7",
         "<missing>"},
        {"comment on line 1", mark + "; settings\r\n[Device]\r\nPort=7\r\n", "Device", "Port", "7",
         "7"},
        {"empty line 1", mark + "\r\n[Device]\r\nPort=7\r\n", "Device", "Port", "7", "7"},
        {"the section named again later", mark + "[A]\nk=1\n[B]\nj=2\n[A]\nm=3\n", "A", "m", "3",
         "3"},
        {"a key of the lost header", mark + "[A]\nk=1\n[B]\nj=2\n[A]\nm=3\n", "A", "k", "1",
         "<missing>"},
        // Anywhere but at the start the mark is just bytes: no header, and
        // the keys after it go on in the section before.
        {"mark later, its keys", "[A]\n" + mark + "[B]\nk=1\n", "B", "k", "<missing>", "<missing>"},
        {"mark later, the section before", "[A]\n" + mark + "[B]\nk=1\n", "A", "k", "1", "1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(valueOf(c.text, c.section, c.key, Utf8Mark::Skipped), c.skipped) << c.name;
        EXPECT_EQ(valueOf(c.text, c.section, c.key, Utf8Mark::OnLine1), c.onLine1) << c.name;
    }
}

TEST(IniParse, NamesCompareCaseInsensitively) {
    const std::string text = "[DeViCe]\nPoRt=3\n";
    EXPECT_EQ(valueOf(text, "device", "port"), "3");
    EXPECT_EQ(valueOf(text, "DEVICE", "PORT"), "3");
    // Values keep their case.
    EXPECT_EQ(valueOf("[a]\nk=MiXeD\n", "A", "K"), "MiXeD");
}

TEST(IniParse, DoubleByteNamesCompareExactly) {
    // "\xB5\x41" and "\xB5\x61": the trail bytes 'A' and 'a' are part of
    // two different code page 936 characters and must not fold together.
    const std::string text = "[\xB5\x41]\nk=1\n[\xB5\x61]\nk=2\n";
    EXPECT_EQ(valueOf(text, "\xB5\x41", "k"), "1");
    EXPECT_EQ(valueOf(text, "\xB5\x61", "k"), "2");
    EXPECT_EQ(parseIni(text).sections.size(), 2u);
    // 0x80 is a character of its own: the letter after it folds.
    EXPECT_EQ(valueOf("[\x80\x41]\nk=3\n", "\x80\x61", "k"), "3");
}

TEST(IniParse, FirstKeyWinsAndSectionsMerge) {
    const std::string text =
        "[A]\nk=first\nk=second\n"
        "[B]\nk=b\n"
        "[a]\nk=third\nonlyLater=4\n";
    host_ini::IniDocument document = parseIni(text);
    EXPECT_EQ(document.sections.size(), 2u);
    EXPECT_EQ(valueOf(text, "A", "k"), "first");
    EXPECT_EQ(valueOf(text, "A", "onlyLater"), "4");
    EXPECT_EQ(valueOf(text, "B", "k"), "b");
    EXPECT_EQ(document.sections[0].name, "A");  // as first written
}

TEST(IniParse, MalformedLinesAreIgnored) {
    const std::string text =
        "orphan=1\n"  // before any section
        "[S]\n"
        "no equals sign\n"
        "=empty key\n"
        "[unclosed\n"  // not a header: S goes on
        "k=2\n"
        "[T] trailing text\n"
        "e=\n";
    EXPECT_EQ(valueOf(text, "S", "k"), "2");
    EXPECT_EQ(valueOf(text, "", "orphan"), "<missing>");
    EXPECT_EQ(valueOf(text, "unclosed", "k"), "<missing>");
    EXPECT_EQ(valueOf(text, "T", "e"), "");
    EXPECT_EQ(valueOf(text, "S", ""), "<missing>");
}

TEST(IniParse, ValueKeepsEqualsAndBytes) {
    EXPECT_EQ(valueOf("[S]\nk = a=b = c \n", "S", "k"), "a=b = c");
    EXPECT_EQ(valueOf("[S]\nk=\xD6\xD0\xCE\xC4\n", "S", "k"), "\xD6\xD0\xCE\xC4");
    EXPECT_EQ(valueOf("[S]\nk=\"quoted\"\n", "S", "k"), "\"quoted\"");
}

TEST(IniParse, ArbitraryBytesDoNotBreakIt) {
    std::string bytes;
    for (int i = 0; i < 4096; ++i) bytes.push_back(static_cast<char>((i * 131 + 7) % 256));
    bytes += std::string("\0[\0]\n=\n[", 8);
    EXPECT_NO_THROW(parseIni(bytes));
    EXPECT_NO_THROW(parseIni(std::string()));
    EXPECT_NO_THROW(parseIni("["));
    EXPECT_NO_THROW(parseIni("\xEF\xBB"));
    // Many lines without '=' or ']' stay fast (linear scanning).
    EXPECT_NO_THROW(parseIni("[S]\n" + std::string(200000, '[') + "\n" + std::string(200000, 'x')));
}

struct IntCase {
    const char* text;
    unsigned int expected;
};

// gtest would otherwise print the case's raw bytes, padding included.
void PrintTo(const IntCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class IniIntValue : public testing::TestWithParam<IntCase> {};

TEST_P(IniIntValue, ParsesLikeGetPrivateProfileInt) {
    EXPECT_EQ(parseIntValue(GetParam().text), GetParam().expected) << "text: " << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, IniIntValue,
    testing::Values(IntCase{"0", 0u}, IntCase{"5", 5u}, IntCase{"+5", 5u},
                    IntCase{"-1", 4294967295u}, IntCase{"-2", 4294967294u}, IntCase{"12abc", 12u},
                    IntCase{"abc", 0u}, IntCase{"", 0u}, IntCase{"-", 0u}, IntCase{"+", 0u},
                    IntCase{"- 5", 0u}, IntCase{"  42", 42u}, IntCase{"007", 7u},
                    IntCase{"0x10", 0u}, IntCase{"3.9", 3u}, IntCase{"2147483647", 2147483647u},
                    IntCase{"2147483648", 2147483648u}, IntCase{"-2147483648", 2147483648u},
                    IntCase{"4294967295", 4294967295u}, IntCase{"4294967296", 0u},
                    IntCase{"4294967297", 1u}, IntCase{"99999999999999999999999", 4135583743u}));

// A file's bytes as the profile functions read them: UTF-16 LE with its mark
// as code page 936 text, every other form as it is.
TEST(IniProfileText, ReadsUtf16LeWithItsMarkAsCodePage936) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        // [设备] k=1, in UTF-16 LE with its mark.
        {"utf16 le",
         std::string("\xFF\xFE[\0\xBE\x8B\x07\x59]\0\n\0k\0=\0"
                     "1\0",
                     18),
         "[\xC9\xE8\xB1\xB8]\nk=1"},
        {"utf16 be", std::string("\xFE\xFF\0k", 4), std::string("\xFE\xFF\0k", 4)},
        {"utf8 mark", "\xEF\xBB\xBF[A]", "\xEF\xBB\xBF[A]"},
        {"ansi", "[\xC9\xE8\xB1\xB8]", "[\xC9\xE8\xB1\xB8]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host_ini::profileText(c.bytes), c.text) << c.name;
    }
    // A pair of surrogates is one character; a lone one, U+FFFD; an odd last
    // byte is dropped.
    EXPECT_EQ(host_ini::utf16ToUtf8(std::string("\x3D\xD8\x00\xDE", 4), false), "\xF0\x9F\x98\x80");
    EXPECT_EQ(host_ini::utf16ToUtf8(std::string("\xD8\x3Dk", 3), true), "\xEF\xBF\xBD");
}

// Language settings and the translation table (host/translation.h).
#include <gtest/gtest.h>

#include <string>

#include "host/seams.h"
#include "host/translation.h"
#include "temp_dir.h"

namespace {

// Exercises the host's translation table and the language settings a fresh host starts with.
// Entries live in state shared by the whole process and are found by file key and code together;
// translateCode hands back the text it was given when nothing matches. Tests fill the table by
// hand with setTranslation or from a file written into a temporary directory, then look entries up
// again. The same host also journals translateCode calls, so the fixture resets it around each
// test: exact journal counts and expected misses depend on starting from an empty state.
class Translation : public testing::Test {
  protected:
    void SetUp() override { host_seam::resetHost(); }
    void TearDown() override { host_seam::resetHost(); }
    host_test::TempDir dir;
};

// The two keys differ as strings, so an entry stored under one must not be found through the
// other.
const std::string kPluginKey = "project\\hardware_vorn\\hardware_VORN";
const std::string kShortKey = ".\\hardware_VORN";
// "读卡失败" (reading the card failed) in code page 936.
const std::string kChineseText = "\xB6\xC1\xBF\xA8\xCA\xA7\xB0\xDC";

}  // namespace

TEST_F(Translation, DefaultsOfAFreshHost) {
    EXPECT_EQ(g_systemLanguageCode, 936);
    // A value of 0 does not switch the table off: the tests below leave it alone and still get
    // their translations.
    EXPECT_EQ(g_enableTranslate, 0);
}

TEST_F(Translation, FallsBackToTheText) {
    // The table is empty after the reset, so any key and code give the passed text. An empty key,
    // code 0 and an empty text are accepted too and give an empty result.
    EXPECT_EQ(translateCode(kPluginKey, 1001, "fallback"), "fallback");
    EXPECT_EQ(translateCode("", 0, ""), "");
}

TEST_F(Translation, SetTranslationIsUsed) {
    setTranslation(kPluginKey, 1001, "Card read failed");
    EXPECT_EQ(translateCode(kPluginKey, 1001, kChineseText), "Card read failed");
    // Key and code must both match. Code 1002 under the right key misses, and so does code 1001
    // under the short key, so each returns the Chinese fallback unchanged.
    EXPECT_EQ(translateCode(kPluginKey, 1002, kChineseText), kChineseText);
    EXPECT_EQ(translateCode(kShortKey, 1001, kChineseText), kChineseText);
    // Clearing drops entries set by hand as well, so the lookup that succeeded above now falls
    // back.
    clearTranslations();
    EXPECT_EQ(translateCode(kPluginKey, 1001, kChineseText), kChineseText);
}

TEST_F(Translation, LoadsATableFile) {
    // Each line of this table stands for one parsing rule: a comment, blanks around the equals
    // sign and at the end, raw double-byte text, a repeated code, a name that is no number, a
    // negative code and a second section.
    const std::string path = dir.write("messages.ini",
                                       "; translations, code page 936\r\n"
                                       "[project\\hardware_vorn\\hardware_VORN]\r\n"
                                       "1001 = Card read failed \r\n"
                                       "1002=" +
                                           kChineseText +
                                           "\r\n"
                                           "1001=duplicate, ignored\r\n"
                                           "name=not a code, ignored\r\n"
                                           "-5=negative code\r\n"
                                           "[.\\hardware_VORN]\r\n"
                                           "1001=Short key\r\n");
    ASSERT_TRUE(loadTranslationTable(path));
    // Proves two rules at once: the blanks around "Card read failed" are trimmed, and within one
    // file the first line for a code wins over a later duplicate.
    EXPECT_EQ(translateCode(kPluginKey, 1001, "x"), "Card read failed");
    EXPECT_EQ(translateCode(kPluginKey, 1002, "x"), kChineseText);  // bytes as in the file
    EXPECT_EQ(translateCode(kPluginKey, -5, "x"), "negative code");
    EXPECT_EQ(translateCode(kPluginKey, 1003, "x"), "x");
    // Code 1001 exists in both sections; the section name alone decides which text comes back.
    EXPECT_EQ(translateCode(kShortKey, 1001, "x"), "Short key");
    // File keys compare like INI section names: ASCII case does not matter.
    EXPECT_EQ(translateCode("PROJECT\\HARDWARE_VORN\\hardware_vorn", 1001, "x"),
              "Card read failed");
    // The key is compared as text and not as a path, so forward slashes make it a different key.
    EXPECT_EQ(translateCode("project/hardware_vorn/hardware_VORN", 1001, "x"), "x");
}

// A code is read by its value: leading zeros do not make it too long, and
// only a value outside int is refused.
TEST_F(Translation, CodesAreReadByTheirValue) {
    // "00000000043" has eleven digits, one more than 2147483647, yet its value is 43. A check on
    // length instead of value would refuse it.
    const std::string path = dir.write("codes.ini",
                                       "[k]\n"
                                       "00000000043=padded\n"
                                       "-000000000007=padded negative\n"
                                       "2147483647=largest\n"
                                       "-2147483648=smallest\n"
                                       "2147483648=too large\n"
                                       "-2147483649=too small\n"
                                       "99999999999999999999999=far too large\n"
                                       "-=no digits\n"
                                       "4x=not a number\n");
    ASSERT_TRUE(loadTranslationTable(path));
    // Codes 4 and 0 catch partial parsing: "4x" must not be stored as 4, nor "-" as 0, so both
    // lookups return the fallback "x".
    const std::pair<int, std::string> cases[] = {
        {43, "padded"},
        {-7, "padded negative"},
        {INT32_MAX, "largest"},
        {INT32_MIN, "smallest"},
        {4, "x"},
        {0, "x"},
    };
    for (const auto& c : cases) EXPECT_EQ(translateCode("k", c.first, "x"), c.second) << c.first;
}

// Across loads the rule is the reverse of that for duplicates in one file: the newer entry wins.
// Starting from 1=one and 2=two, the file's 2=TWO and 3=THREE leave one, TWO, THREE.
TEST_F(Translation, LaterLoadsAddAndReplace) {
    setTranslation(kPluginKey, 1, "one");
    setTranslation(kPluginKey, 2, "two");
    const std::string path =
        dir.write("more.ini", "[project\\hardware_vorn\\hardware_VORN]\n2=TWO\n3=THREE\n");
    ASSERT_TRUE(loadTranslationTable(path));
    EXPECT_EQ(translateCode(kPluginKey, 1, ""), "one");
    EXPECT_EQ(translateCode(kPluginKey, 2, ""), "TWO");
    EXPECT_EQ(translateCode(kPluginKey, 3, ""), "THREE");
}

TEST_F(Translation, MissingFileIsFalse) {
    EXPECT_FALSE(loadTranslationTable(dir.file("absent.ini")));
}

TEST_F(Translation, JournalsEachCall) {
    setTranslation(kPluginKey, 7, "seven");
    translateCode(kPluginKey, 7, kChineseText);
    translateCode(kShortKey, -2, "b");
    // This is a copy taken after both lookups, so the checks below work on a fixed snapshot.
    const host_seam::Journal journal = host_seam::journal();
    // The size is asserted, not just expected, because the lines below index into the vector.
    ASSERT_EQ(journal.translations.size(), 2u);
    EXPECT_EQ(journal.translations[0].fileKey, kPluginKey);
    EXPECT_EQ(journal.translations[0].code, 7);
    EXPECT_EQ(journal.translations[0].text, kChineseText);  // the text passed in
    EXPECT_EQ(journal.translations[1].code, -2);
    // Two entries for three calls: setTranslation leaves no line in the call list, only
    // translateCode does.
    ASSERT_EQ(journal.calls.size(), 2u);
    // The call line carries the key and the code but not the text, which is found only in the
    // translations list.
    EXPECT_EQ(journal.calls[0], "translateCode(" + kPluginKey + ",7)");
    EXPECT_EQ(journal.calls[1], "translateCode(.\\hardware_VORN,-2)");
}

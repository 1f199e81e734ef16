// vorn-host's texts in the chosen language: which locales are Chinese, the
// values in a translation's own order, English where a text has none.
#include <gtest/gtest.h>

#include "tools/vorn_host/translations/translation.h"

namespace {

using vorn_host::Language;

struct LocaleCase {
    const char* locale;
    Language language;
};

const LocaleCase kLocales[] = {
    {"zh_CN.UTF-8", Language::Chinese}, {"zh_TW", Language::Chinese},
    {"zh-CN", Language::Chinese},       {"zh", Language::Chinese},
    {"ZH_cn.GBK", Language::Chinese},   {"en_US.UTF-8", Language::English},
    {"C", Language::English},           {"", Language::English},
    {"zu_ZA", Language::English},       {"zhx", Language::English},
};

TEST(TranslationTest, ChineseForEveryChineseLocaleOnly) {
    for (const LocaleCase& c : kLocales) {
        EXPECT_EQ(vorn_host::languageOfLocale(c.locale), c.language) << c.locale;
    }
}

class InChinese : public ::testing::Test {
  protected:
    InChinese() { vorn_host::setLanguage(Language::Chinese); }
    ~InChinese() override { vorn_host::setLanguage(Language::English); }
};

TEST_F(InChinese, FillsTheValuesWhereTheTranslationPutsThem) {
    // "{1} not found" puts the path first in both languages; a text that is
    // not in the table stays English, with its values.
    EXPECT_EQ(vorn_host::tr("{1} not found", {"C:\\a"}), "未找到 C:\\a");
    EXPECT_EQ(vorn_host::tr("no such text {1} {2}", {"x", "y"}), "no such text x y");
    vorn_host::setLanguage(Language::English);
    EXPECT_EQ(vorn_host::tr("{1} not found", {"C:\\a"}), "C:\\a not found");
}

}  // namespace

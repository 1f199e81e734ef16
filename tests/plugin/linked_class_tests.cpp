// A host that links the module and holds the reader as its class: the
// reader's own name operation, localised.
#include <gtest/gtest.h>

#include "expected_texts.h"
#include "hardware_vorn/CCardAccessor_VORN.h"
#include "host/seams.h"
#include "host/translation.h"

namespace vorn_test {
namespace {

CCardAccessor_VORN& linkedReader() {
    // The downcast is unchecked, so the first registered device must be the reader of the linked
    // module. With no device registered, at(0) throws instead of reading past the end.
    return static_cast<CCardAccessor_VORN&>(*CHardwareMgr::Instance()->hardwares().at(0));
}

// A direct call of the exported operation, so the program imports it.
std::string readerName() { return linkedReader().CCardAccessor_VORN::getHardwareName(); }

class LinkedReaderTest : public ::testing::Test {
  protected:
    // Language, switch, translations and journal are global to the program, so each test starts
    // from the same values: Chinese, with translation off.
    void SetUp() override {
        g_systemLanguageCode = 936;
        g_enableTranslate = 0;
        clearTranslations();
        host_seam::clearJournal();
    }
    // Running the same steps again keeps a changed language or translation from reaching tests
    // that follow.
    void TearDown() override { SetUp(); }
};

TEST_F(LinkedReaderTest, NameIsBuiltInUnderChineseWithoutTranslation) {
    EXPECT_EQ(readerName(), kText44);
    EXPECT_TRUE(host_seam::journal().translations.empty());
}

struct LanguageCase {
    int language;
    int translate;
};

class LinkedReaderLanguageTest : public LinkedReaderTest,
                                 public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LinkedReaderLanguageTest, NameIsTranslatedUnderItsHeaderFileKey) {
    g_systemLanguageCode = GetParam().language;
    g_enableTranslate = GetParam().translate;
    // Stored under the header's key, not the module's: a lookup with the other key would miss this
    // entry.
    setTranslation(kHeaderFileKey, 44, "VORN 3-in-1");

    EXPECT_EQ(readerName(), "VORN 3-in-1");
    const auto translations = host_seam::journal().translations;
    ASSERT_EQ(translations.size(), 1u);
    EXPECT_EQ(translations[0].fileKey, kHeaderFileKey);
    EXPECT_EQ(translations[0].code, 44);
    EXPECT_EQ(translations[0].text, kText44);
}

// Either condition is enough: 936 translates because the switch is on, 1252 and 950 with the
// switch off because the language is not 936. The remaining pair, 936 with 0, is the built-in case
// tested above.
INSTANTIATE_TEST_SUITE_P(Languages, LinkedReaderLanguageTest,
                         ::testing::Values(LanguageCase{936, 1}, LanguageCase{1252, 0},
                                           LanguageCase{1252, 1}, LanguageCase{950, 0}));

TEST_F(LinkedReaderTest, BaseAndClassNamesAreDifferentOperations) {
    const IHardware& base = linkedReader();
    EXPECT_NE(base.getHardwareName(), readerName());
    // Through the non-const class reference the same call picks the reader's own operation.
    EXPECT_EQ(linkedReader().getHardwareName(), readerName());
}

}  // namespace
}  // namespace vorn_test

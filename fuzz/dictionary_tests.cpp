// The INI target's dictionary names every section and key of the plug-in's
// settings table, so that fuzzing reaches a new setting as soon as the
// others.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "hardware_vorn/connection/reader_settings.h"

namespace {

TEST(IniDictionary, NamesEverySettingOfThePlugin) {
    std::ifstream file(VORN_INI_DICTIONARY, std::ios::binary);
    ASSERT_TRUE(file) << VORN_INI_DICTIONARY;
    const std::string dictionary{std::istreambuf_iterator<char>(file),
                                 std::istreambuf_iterator<char>()};
    for (const vorn::Setting& s : vorn::kSettings) {
        EXPECT_NE(dictionary.find("\"[" + std::string(s.section) + "]\""), std::string::npos)
            << "[" << s.section << "]";
        EXPECT_NE(dictionary.find("\"" + std::string(s.key) + "=\""), std::string::npos)
            << s.key << "=";
    }
}

}  // namespace

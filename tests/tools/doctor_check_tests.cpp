// The doctor's reading of config.ini's lines as a unit: which lines the
// reader never reads, counted as the host's reader counts them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/vorn_host/doctor/config_text.h"

namespace {

struct LinesCase {
    const char* name;
    std::string text;
    std::vector<std::string> issues;
};

class ConfigLinesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(ConfigLinesTest, NamesEachLineThatIsNotReadWithItsNumber) {
    EXPECT_EQ(vorn_host::configLineIssues(GetParam().text), GetParam().issues);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ConfigLinesTest,
    ::testing::Values(
        LinesCase{"CleanFile", "; site\r\n[Config]\r\nComBaud = 9600\r\n# end\r\n\r\n", {}},
        // Sections and keys fold as the host's reader folds them.
        LinesCase{"DuplicateInAnotherCase",
                  "[config]\r\ncombaud=9600\r\n[CONFIG]\r\nCOMBAUD=115200\r\n",
                  {"line 4 COMBAUD again: the first, on line 2, counts"}},
        LinesCase{"KeyWithoutName",
                  "[Config]\n=5\nComPort\n",
                  {"line 2 '=5' is not key=value: ignored",
                   "line 3 'ComPort' is not key=value: ignored"}},
        LinesCase{"SettingOfAnotherSection",
                  "[port]\nComPort=3\n",
                  {"line 2 [port] ComPort is not a setting of this reader: not read"}},
        // A long line is shown cut, its control characters as '?'.
        LinesCase{"LongLineShownCut",
                  "[Config]\n\x01" + std::string(50, 'x') + "\n",
                  {"line 2 '?" + std::string(39, 'x') + "...' is not key=value: ignored"}}),
    [](const auto& info) { return info.param.name; });

}  // namespace

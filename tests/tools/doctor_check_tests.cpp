// The doctor's reading of config.ini's lines as a unit: which lines the
// reader never reads, counted as the host's reader counts them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/vorn_host/doctor/config_text.h"
#include "tools/vorn_host/doctor/entry_names.h"
#include "tools/vorn_host/doctor/imports.h"

namespace {

struct LinesCase {
    const char* name;
    std::string text;
    std::vector<vorn_host::LineIssue> issues;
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
                  {{"line 4 COMBAUD again: the first, on line 2, counts",
                    "delete line 4 (or line 2, if the value of line 4 is the one meant)"}}},
        LinesCase{"KeyWithoutName",
                  "[Config]\n=5\nComPort\n",
                  {{"line 2 '=5' is not key=value: ignored", ""},
                   {"line 3 'ComPort' is not key=value: ignored", ""}}},
        // A mistyped key gets the reader's key nearest to it, as far as two
        // steps (a letter missing here and two swapped), with its value
        // trimmed as the host trims it.
        LinesCase{"MistypedKeyTwoStepsAway",
                  "[Config]\nCmBuad = 9600\n",
                  {{"line 2 [Config] CmBuad is not a setting of this reader: not read",
                    "the reader's key nearest to it is ComBaud: write the line as ComBaud=9600"}}},
        // RestTimeOK less two letters, one doubled: three steps.
        LinesCase{"MistypedKeyThreeStepsAway",
                  "[Config]\nRstTimOKK=100\n",
                  {{"line 2 [Config] RstTimOKK is not a setting of this reader: not read", ""}}},
        // Two steps are half of a four-letter key: HaveEM or a guess.
        LinesCase{"KeyTooShortForItsSteps",
                  "[Config]\nHave=1\n",
                  {{"line 2 [Config] Have is not a setting of this reader: not read", ""}}},
        LinesCase{"SettingOfAnotherSection",
                  "[port]\nComPort=3\n",
                  {{"line 2 [port] ComPort is not a setting of this reader: not read", ""}}},
        // A long line is shown cut, its control characters as '?'.
        LinesCase{"LongLineShownCut",
                  "[Config]\n\x01" + std::string(50, 'x') + "\n",
                  {{"line 2 '?" + std::string(39, 'x') + "...' is not key=value: ignored", ""}}},
        // Full-width forms in a line that would read in ASCII; a full-width
        // character in a value is only a value.
        LinesCase{"FullWidthForms",
                  "\xA3\xDB"
                  "Config\xA3\xDD\nComPort\xA3\xBD\xA3\xB3\n[Config]\nName=\xA3\xBD\n",
                  {{"line 1 '［Config］' has full-width characters (［ ］): the host's INI reader "
                    "sees no [section] "
                    "in it",
                    "write it in ASCII, as [Config]"},
                   {"line 2 'ComPort＝３' has full-width characters (＝ ３): the host's INI reader "
                    "sees no "
                    "key=value in it",
                    "write it in ASCII, as ComPort=3"},
                   {"line 4 [Config] Name is not a setting of this reader: not read", ""}}}),
    [](const auto& info) { return info.param.name; });

// A missing DLL of a runtime family gets that family's fix; any other DLL
// none (the caller says where to put it).
struct RuntimeCase {
    const char* dll;
    const char* advice;  // a part of it; empty: none
};

const RuntimeCase kRuntimeCases[] = {
    {"MFC140U.dll", "Redistributable for Visual Studio 2015-2022 (x86"},
    {"mfc140.dll", "Redistributable for Visual Studio 2015-2022 (x86"},
    {"MSVCP140.dll", "Redistributable for Visual Studio 2015-2022 (x86"},
    {"VCRUNTIME140_1.dll", "Redistributable for Visual Studio 2015-2022 (x86"},
    {"msvcr100.dll", "Redistributable for Visual Studio 2010 (x86"},
    {"MSVCR100D.dll", "ask the reader maker for a release build of ThirdInOne.dll"},
    {"MFC140UD.dll", "ask the reader maker for a release build"},
    {"vcruntime140d.dll", "ask the reader maker for a release build"},
    {"ucrtbased.dll", "ask the reader maker for a release build"},
    {"api-ms-win-crt-runtime-l1-1-0.dll", "KB2999226"},
    {"VornReaderHelper.dll", ""},
    {"msvcrt.dll", ""},  // Windows' own
    {"mfcore.dll", ""},  // Media Foundation, not MFC
};

TEST(RuntimeAdviceTest, EachRuntimeFamilyGetsItsFix) {
    for (const RuntimeCase& c : kRuntimeCases) {
        const std::string advice = vorn_host::runtimeAdvice(c.dll, "ThirdInOne.dll");
        if (std::string(c.advice).empty()) {
            EXPECT_EQ(advice, "") << c.dll;
        } else {
            EXPECT_NE(advice.find(c.advice), std::string::npos) << c.dll << ": " << advice;
        }
    }
}

// A library built without a .def file exports VRN_Init as VRN_Init@8 (or,
// from some compilers, _VRN_Init@8).
TEST(DecoratedExportTest, FindsTheStdcallNameOfAnEntry) {
    const auto exports = [](std::initializer_list<const char*> names) {
        return [names](const std::string& name) {
            for (const char* exported : names) {
                if (name == exported) return true;
            }
            return false;
        };
    };
    EXPECT_EQ(vorn_host::decoratedExport("VRN_Init", exports({"VRN_Init@8"})), "VRN_Init@8");
    EXPECT_EQ(vorn_host::decoratedExport("VRN_Close", exports({"_VRN_Close@4"})), "_VRN_Close@4");
    EXPECT_EQ(vorn_host::decoratedExport("VRN_Beep", exports({"VRN_Beep2@8", "VRN_Init@8"})), "");
    EXPECT_EQ(vorn_host::decoratedExport("VRN_Init", exports({"VRN_Init@7"})), "");
}

}  // namespace

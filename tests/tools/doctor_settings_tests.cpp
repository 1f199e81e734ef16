// vorn-host doctor end to end: a garbled config.ini and the setting rules'
// claims in Chinese, earlier photos that no read can replace, the port search
// as it is shown, a library of another kind said in Chinese, no reader on any
// port and the log's level.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "doctor_fixture.h"
#include "sample_cards.h"

namespace vorn_test {
namespace {

// --- config.ini -------------------------------------------------------------------

// Text that reads as something other than it looks, lines the reader never
// reads, and values the reader takes in its own way.
const std::string kGarbledConfig =
    "ComBaud=9600\n"
    "[Config]\n"
    "ComBaud=115,200\n"
    "HaveEM=yes\n"
    "Have2ID=2\n"
    "ComPort=17\n"
    "RestTime=-5\n"
    "BeepTime=300\n"
    "ComBuad=9600\n"
    "ComBaud=9600\n"
    "\x01\x02 garbage \xff\xfe\n"
    "[port\n";

struct WarningCase {
    const char* check;
    const char* detail;
};

const WarningCase kGarbledConfigWarnings[] = {
    {"config.ini", "line 1 'ComBaud=9600' stands before any [section]: ignored"},
    {"config.ini", "line 9 [Config] ComBuad is not a setting of this reader"},
    {"config.ini", "line 10 ComBaud again: the first, on line 3, counts"},
    {"config.ini", "line 11 "},
    {"config.ini", "line 12 '[port' has no ']'"},
    {"setting [Config] ComBaud", "ComBaud=115,200 reads as 115"},
    {"setting [Config] HaveEM", "HaveEM=yes reads as 0"},
    {"setting [Config] Have2ID", "2 (config.ini): only exactly 1 switches this card kind on"},
    {"setting [Config] ComPort", "17 (config.ini) is outside 0..16"},
    {"setting [Config] RestTime", "-5 (config.ini): a negative pause is 0 ms"},
    {"setting [Config] BeepTime", "300 (config.ini): only the low byte counts, it beeps as 44"},
};

TEST_F(DoctorTest, GarbledConfigWarnsAboutEachLineAndValueButDoesNotFail) {
    workspace.writeConfig(kGarbledConfig);
    const Json report = doctor(kExitOk);
    EXPECT_EQ(report["failures"], 0);
    EXPECT_EQ(report["warnings"], static_cast<int>(std::size(kGarbledConfigWarnings)));
    for (const WarningCase& w : kGarbledConfigWarnings) {
        const Json line = checkWith(report, w.check, w.detail);
        ASSERT_FALSE(line.is_null()) << w.check << ": " << w.detail << "\n"
                                     << report["checks"].dump(1);
        EXPECT_EQ(line["status"], "WARN") << w.detail;
    }
    EXPECT_FALSE(checkWith(report, "initialisation", "opened").is_null());
}

// The rules' claims come from the plug-in's tables in English; doctor's text
// shows them in the chosen language, with their values (its JSON stays
// English).
TEST_F(DoctorTest, TheSettingRulesClaimsAreShownInChinese) {
    workspace.writeConfig(kGarbledConfig);
    last = run({"--lang", "zh", "doctor"});
    EXPECT_EQ(last.status, kExitOk) << last.err;
    for (const char* claim : {"300（config.ini）：只有低字节有效，按 44 蜂鸣",
                              "17（config.ini）不在 0..16 之内：COM 端口搜索从端口 1 开始"}) {
        EXPECT_TRUE(contains(last.out, claim)) << claim << "\n" << last.out;
    }
}

// An earlier read's photo kept read-only, or held open as a picture viewer
// holds it: where the system's file move refuses to replace it (Windows),
// the next read of that card keeps the old photo, and doctor says so before
// a card is read. POSIX's rename replaces both.
TEST_F(DoctorTest, EarlierPhotosThatCannotBeReplacedFailWhereTheMoveRefusesThem) {
    struct Case {
        const char* what;
        const char* detail;
        const char* advice;
    };
    const Case cases[] = {
        {"read-only", "as they are read-only: 1", "attrib -r "},
        {"held open", "as another program holds them open: 1", "close the program"},
    };
    const auto photo = workspace.resolve(kIdentityPhotoName);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(photo, "BM an earlier read's photo");
        std::optional<std::ifstream> viewer;
        if (c.what == std::string("read-only")) {
            std::filesystem::permissions(photo, std::filesystem::perms::owner_read);
        } else {
            viewer.emplace(photo);
        }
#if defined(_WIN32)
        const Json report = doctor(kExitInitFailed);
        const Json line = checkWith(report, "img folder", c.detail);
        ASSERT_FALSE(line.is_null()) << report["checks"].dump(1);
        EXPECT_EQ(line["status"], "FAIL");
        EXPECT_TRUE(contains(line["advice"], c.advice)) << line.dump();
#else
        const Json report = doctor(kExitOk);
        EXPECT_TRUE(checkWith(report, "img folder", c.detail).is_null()) << report.dump(1);
#endif
        viewer.reset();
        std::filesystem::permissions(photo, std::filesystem::perms::owner_all);
        std::filesystem::remove(photo);
    }
}

// The search may take seconds per port with a real reader: the text says
// what is searched, and each port as the reader comes to it.
TEST_F(DoctorTest, TheInitialisationShowsEachPortOfTheSearchAsItIsTried) {
    workspace.writeScenario("port = 5\n");
    workspace.writeConfig("[Config]\nComPort=3\n");
    last = run({"doctor"});
    EXPECT_EQ(last.status, kExitOk) << last.err;
    std::string expected =
        "      the reader searches up to 30 ports at 115200 baud, one after another\n";
    for (int usb = 1; usb <= 16; ++usb) {
        expected += "      asking USB port " + std::to_string(usb) + " (" +
                    std::to_string(1000 + usb) + ")\n";
    }
    expected +=
        "      asking COM3\n      asking COM4\n      asking COM5\nOK    initialisation: COM5 "
        "opened\n";
    EXPECT_TRUE(contains(last.out, expected)) << last.out;

    workspace.writeConfig("[Config]\nComPort=3\n[port]\nfix=5\n");
    last = run({"--lang", "zh", "doctor"});
    EXPECT_TRUE(contains(last.out,
                         "设置了 [port] fix：读卡器以 115200 波特率尝试 COM3 和 COM5\n"
                         "      正在询问 COM3\n      正在询问 COM5\n"))
        << last.out;
    // One object per check in JSON: the steps are for people watching.
    for (const Json& line : runJsonLines({"doctor"}, kExitOk)) {
        EXPECT_TRUE(line.contains("check") || line.contains("checks")) << line.dump();
    }
}

// A library that is not bound asks for no port: nothing is announced.
TEST_F(DoctorTest, NoSearchIsAnnouncedWhenTheLibraryIsNotBound) {
    workspace.removeReader();
    last = run({"doctor"});
    EXPECT_FALSE(contains(last.out, "the reader searches")) << last.out;
}

// What the library is, in one sentence of the site's language, never a
// description glued into a frame.
TEST_F(DoctorTest, ALibraryOfAnotherKindIsSaidInOneChineseSentence) {
    replaceReader(workspace, "MZ? no, just text\n");
    last = run({"--lang", "zh", "doctor"});
    EXPECT_TRUE(
        contains(last.out, "ThirdInOne.dll 不是库：它既不是 Windows 文件，也不是 ELF 文件\n"))
        << last.out;
    EXPECT_FALSE(contains(last.out, "是 不是库")) << last.out;
}

TEST_F(DoctorTest, NoPortAnsweringFailsWithMessage130AndPointsToThePortScan) {
    workspace.writeConfig("[port]\nfix=1000\n");
    const Json report = doctor(kExitInitFailed);
    const Json fix = checkWith(report, "setting [port] fix", "no port is ever tried");
    ASSERT_FALSE(fix.is_null()) << report["checks"].dump(1);
    EXPECT_EQ(fix["status"], "WARN");
    const Json init = checkWith(report, "initialisation", "message 130");
    ASSERT_FALSE(init.is_null()) << report["checks"].dump(1);
    EXPECT_EQ(init["status"], "FAIL");
    EXPECT_TRUE(contains(init["advice"], "vorn-host ports")) << init.dump();
    EXPECT_TRUE(contains(init["advice"], "tracing")) << init.dump();
    EXPECT_EQ(report["messages"][0]["code"], 130);
}

struct LogLevelCase {
    const char* config;
    const char* shown;   // in the log line's detail
    bool settingWarned;  // the [log] level line warns
    bool fileWritten;    // the doctor's own initialisation wrote vorn.log
};

const LogLevelCase kLogLevelCases[] = {
    {"", "level 0 (off): no log file is written", false, false},
    {"[log]\nlevel=2\n", "level 2 (decisions): written to ", false, true},
    {"[log]\nlevel=7\n", "level 3 (every step): written to ", true, true},
};

TEST_F(DoctorTest, ShowsTheLogLevelAndWhereTheLogGoes) {
    const std::string log = shownInHost("hardware/VORN/vorn.log");
    for (const LogLevelCase& c : kLogLevelCases) {
        SCOPED_TRACE(c.config);
        std::filesystem::remove(workspace.deviceDirectory() / "vorn.log");
        workspace.writeConfig(c.config);
        const Json report = doctor(kExitOk);
        const Json line = checkWith(report, "log", c.shown);
        ASSERT_FALSE(line.is_null()) << report["checks"].dump(1);
        EXPECT_EQ(line["status"], "OK");
        EXPECT_EQ(contains(line["detail"], log), c.fileWritten) << line.dump();
        EXPECT_EQ(checkWith(report, "setting [log] level", "read as level 3").is_null(),
                  !c.settingWarned);
        EXPECT_EQ(std::filesystem::exists(workspace.deviceDirectory() / "vorn.log"), c.fileWritten);
    }
}

}  // namespace
}  // namespace vorn_test

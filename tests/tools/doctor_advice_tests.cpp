// vorn-host doctor end to end: what it advises on the site's folders, the
// options and the port search, beside the table of broken sites.
#include <filesystem>
#include <string>

#include "doctor_fixture.h"
#include "platform/platform.h"
#include "platform/tooling.h"

namespace vorn_test {
namespace {

// Only a folder named as a card's photo (P<number>.bmp) stands where a read
// must move a photo; any other folder in img\ is the site's own.
TEST_F(DoctorTest, OnlyAFolderNamedAsAPhotoInImgFails) {
    struct Case {
        const char* folder;
        bool named;  // as a card's photo
    };
    const Case cases[] = {
        {"p110101199003078515.BMP", true},
        {"saved.bmp", false},  // no P first
        {"P.bmp", false},      // no number
        {"P110101199003078515.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const std::filesystem::path folder = workspace.imgDirectory() / c.folder;
        std::filesystem::create_directories(folder);
        const Json report = doctor(c.named ? kExitInitFailed : kExitOk);
        bool failed = false;
        for (const Json& line : checksNamed(report, "img folder")) {
            failed = failed || line["status"] == "FAIL";
        }
        EXPECT_EQ(failed, c.named) << report["checks"].dump(1);
        std::filesystem::remove_all(folder);
    }
}

// vorn-host started in the package's tools folder, below a host folder
// whose hardware\ holds other devices but not this one yet: the folder
// above is still the host folder to name with --root.
TEST_F(DoctorTest, FromToolsTheHostFolderAboveIsNamedEvenWithoutThisDevice) {
    const std::string root = platform::systemToUtf8(platform::currentDirectory());
    std::filesystem::rename(workspace.deviceDirectory(),
                            workspace.deviceDirectory().parent_path() / "OTHER");
    std::filesystem::create_directory(workspace.root() / "tools");
    ASSERT_TRUE(platform::changeDirectory(systemPath(workspace.root() / "tools")));
    const Json report = doctor(kExitInitFailed);
    bool named = false;
    for (const Json& line : checksNamed(report, "device folder")) {
        named = named || contains(line["advice"], "run with --root " + root + " ");
    }
    EXPECT_TRUE(named) << report["checks"].dump(1);
}

// The option to mend is the one that failed: a translation table that
// cannot be opened names --translations, not the host folder.
TEST_F(DoctorTest, AMissingTranslationTableNamesItsOption) {
    const Json report = runJson({"--translations", "no-such-table.ini", "doctor"}, kExitInitFailed);
    ASSERT_EQ(report["checks"].size(), 1u) << report.dump(1);
    const std::string advice = report["checks"][0]["advice"];
    EXPECT_TRUE(contains(advice, "--translations")) << advice;
    EXPECT_FALSE(contains(advice, "--root")) << advice;
}

// The search is announced as the reader will make it: at ComBaud, and
// from COM1 when ComPort lies outside the COM ports.
TEST_F(DoctorTest, TheSearchIsAnnouncedAtComBaudFromItsOwnStart) {
    workspace.writeScenario("port = 5\nbaud = 9600\n");
    workspace.writeConfig("[Config]\nComBaud=9600\nComPort=17\n");
    last = run({"doctor"});
    EXPECT_EQ(last.status, kExitOk) << last.err;
    EXPECT_TRUE(
        contains(last.out,
                 "      the reader searches up to 32 ports at 9600 baud, one after another\n"
                 "      asking USB port 1 (1001)\n"))
        << last.out;
    EXPECT_TRUE(contains(last.out, "      asking COM5\nOK    initialisation: COM5 opened\n"))
        << last.out;
}

// A root that is not there, or a start in a folder that is no host folder:
// in Chinese too the advice names --root and the shortcut's start-in
// folder by the name Windows shows (起始位置).
TEST_F(DoctorTest, InChineseTheRootAdviceNamesTheStartInFolder) {
    last = run({"--lang", "zh", "--root", "no-such-root", "doctor"});
    EXPECT_EQ(last.status, kExitInitFailed) << last.err;
    std::string said = last.out;
    std::filesystem::create_directories(workspace.root() / "elsewhere" / "start");
    ASSERT_TRUE(platform::changeDirectory(systemPath(workspace.root() / "elsewhere" / "start")));
    last = run({"--lang", "zh", "doctor"});
    EXPECT_EQ(last.status, kExitInitFailed) << last.err;
    for (const std::string& out : {said, last.out}) {
        EXPECT_TRUE(contains(out, "用 --root 指定宿主文件夹")) << out;
        EXPECT_TRUE(contains(out, "快捷方式从它的“起始位置”启动")) << out;
        EXPECT_FALSE(contains(out, "--translations")) << out;
    }
}

}  // namespace
}  // namespace vorn_test

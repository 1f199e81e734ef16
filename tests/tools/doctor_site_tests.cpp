// vorn-host doctor end to end: a good site, one in a folder with a Chinese
// name, and the root folder: no img folder, a root that is not there, a root
// or a library path longer than the system takes.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "doctor_fixture.h"
#include "hardware_vorn/connection/reader_settings.h"
#include "platform/tooling.h"
#include "sample_cards.h"

namespace vorn_test {
namespace {

TEST_F(DoctorTest, GoodSitePassesEveryCheckAndOpensThePort) {
    workspace.writeConfig("[Config]\nComBaud=9600\n");
    const Json report = doctor(kExitOk);
    EXPECT_EQ(report["command"], "doctor");
    EXPECT_EQ(report["ok"], true);
    EXPECT_EQ(report["failures"], 0);
    EXPECT_EQ(report["warnings"], 0);
    for (const Json& line : report["checks"]) EXPECT_EQ(line["status"], "OK") << line.dump();

    const std::string config = shownInHost("hardware/VORN/config.ini");
    EXPECT_FALSE(checkWith(report, "root folder", shownInHost()).is_null());
    EXPECT_FALSE(checkWith(report, "device folder", shownInHost("hardware/VORN")).is_null());
    EXPECT_FALSE(checkWith(report, "config.ini", config).is_null());
    EXPECT_FALSE(checkWith(report, "img folder", "writable").is_null());
    EXPECT_FALSE(checkWith(report, "ThirdInOne.dll", kAllEntriesFound).is_null());
    EXPECT_FALSE(checkWith(report, "initialisation", "USB port 1 (1001) opened").is_null());

    // Every setting in effect, with where it comes from.
    ASSERT_EQ(report["settings"].size(), std::size(vorn::kSettings));
    for (const Json& setting : report["settings"]) {
        if (setting["key"] == "ComBaud") {
            EXPECT_EQ(setting["value"], 9600);
            EXPECT_EQ(setting["text"], "9600");
            EXPECT_EQ(setting["source"], config);
        } else {
            EXPECT_EQ(setting["source"], "default") << setting.dump();
        }
    }
    EXPECT_EQ(workspace.trace().back(), "VRN_Close(1001) = 1");

    last = run({"doctor"});
    EXPECT_EQ(last.status, kExitOk);
    EXPECT_TRUE(contains(last.out, "OK    setting [Config] ComBaud: 9600 (config.ini)\n"))
        << last.out;
    EXPECT_TRUE(contains(last.out, "OK    initialisation: USB port 1 (1001) opened\n"));
    EXPECT_TRUE(contains(last.out, "doctor: 0 failures, 0 warnings\n")) << last.out;
}

// --- the root folder's name -----------------------------------------------------

// Set by the run that must have this code page (the win32 run under
// LANG=zh_CN.UTF-8).
constexpr const char* kWantedCodePage = "VORN_TEST_CODE_PAGE";

struct RootCase {
    const char* name;
    const char* rootName;  // UTF-8
};

void PrintTo(const RootCase& c, std::ostream* os) { *os << c.name; }

// A name that the system cannot hold is not even made: wine in the C locale
// cannot write it to the disk.
class SiteFolderTest : public HostProgramTest, public ::testing::WithParamInterface<RootCase> {
  protected:
    SiteFolderTest()
        : HostProgramTest(heldBySystem(GetParam().rootName) ? GetParam().rootName : "") {}
};

// Sites in China often live in folders with Chinese names (D:\一卡通\): the
// system gives that folder in its own form, the plug-in's paths under it are
// its own, and what is printed is UTF-8.
TEST_P(SiteFolderTest, DoctorPassesTheGoodSiteAndTheReadLandsThePhoto) {
    const std::string name = GetParam().rootName;
    const char* wanted = std::getenv(kWantedCodePage);
    if (wanted != nullptr && std::to_string(platform::systemCodePage()) != wanted) {
        GTEST_SKIP() << "this run needs code page " << wanted << " but has "
                     << platform::systemCodePage()
                     << ": the zh_CN.UTF-8 locale is missing (localedef -i zh_CN -f UTF-8 "
                        "zh_CN.UTF-8)";
    }
    if (!heldBySystem(name)) {
        GTEST_SKIP() << "code page " << platform::systemCodePage() << " cannot hold " << name
                     << "; the run under code page 936 (LANG=zh_CN.UTF-8) tests it";
    }
    std::filesystem::create_directories(workspace.imgDirectory());
    useCards(kIdentityScenario);
    const std::string root = systemPath(workspace.root());
    ASSERT_TRUE(platform::changeDirectory(systemPath(workspace.root().parent_path())));

    const Json report = runJson({"--root", root, "doctor"}, kExitOk);
    ASSERT_TRUE(isUtf8(last.out));
    EXPECT_EQ(report["failures"], 0);
    EXPECT_EQ(report["warnings"], 0) << report["checks"].dump(1);
    for (const Json& line : report["checks"]) EXPECT_EQ(line["status"], "OK") << line.dump();
    const std::string shownRoot = platform::systemToUtf8(root);
    EXPECT_TRUE(contains(shownRoot, name)) << shownRoot;
    EXPECT_EQ(checksNamed(report, "root folder").at(0)["detail"], shownRoot);
    for (const char* check : {"device folder", "config.ini", "img folder", "ThirdInOne.dll"}) {
        EXPECT_FALSE(checkWith(report, check, shownRoot).is_null()) << check << "\n"
                                                                    << report["checks"].dump(1);
    }

    last = run({"--root", root, "doctor"});
    EXPECT_EQ(last.status, kExitOk);
    EXPECT_TRUE(isUtf8(last.out));
    EXPECT_TRUE(contains(last.out, "OK    root folder: " + shownRoot + "\n")) << last.out;

    const Json read = runJson({"--root", root, "read", "--type", "id"}, kExitOk);
    EXPECT_EQ(read["photo_exists"], true);
    EXPECT_EQ(readFile(workspace.resolve(kIdentityPhotoName)).substr(0, 2), "BM");
}

INSTANTIATE_TEST_SUITE_P(Roots, SiteFolderTest,
                         ::testing::Values(RootCase{"Plain", "site"},
                                           RootCase{"Chinese", "一卡通"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DoctorTest, MissingImgFolderIsAWarningOnly) {
    std::filesystem::remove_all(workspace.imgDirectory());
    const Json report = doctor(kExitOk);
    EXPECT_EQ(report["warnings"], 1);
    const Json img = checkWith(report, "img folder", "not found");
    ASSERT_FALSE(img.is_null()) << report.dump();
    EXPECT_EQ(img["status"], "WARN");
    EXPECT_FALSE(img["advice"].get<std::string>().empty());
    EXPECT_FALSE(std::filesystem::exists(workspace.imgDirectory())) << "doctor changes nothing";
}

TEST_F(DoctorTest, RootFolderThatIsNotThereFailsAtOnce) {
    const Json report = runJson({"--root", "no-such-root", "doctor"}, kExitInitFailed);
    ASSERT_EQ(report["checks"].size(), 1u);
    EXPECT_EQ(report["checks"][0]["status"], "FAIL");
    EXPECT_TRUE(contains(report["checks"][0]["detail"], "no-such-root"));
    // The option given is the one to mend; none other was passed.
    const std::string advice = report["checks"][0]["advice"];
    EXPECT_TRUE(contains(advice, "with --root")) << advice;
    EXPECT_TRUE(contains(advice, "start-in folder (起始位置)")) << advice;
    EXPECT_FALSE(contains(advice, "--translations")) << advice;
    EXPECT_TRUE(workspace.trace().empty());
}

// A root whose full path is longer than the system lets a program enter is
// named with its length, whether or not it exists.
TEST_F(DoctorTest, RootFolderTooLongToEnterSaysItsLength) {
    const std::string root(platform::longestFolderPath() + 10, 'x');
    const Json report = runJson({"--root", root, "doctor"}, kExitInitFailed);
    ASSERT_EQ(report["checks"].size(), 1u);
    EXPECT_TRUE(contains(report["checks"][0]["detail"],
                         "characters long, and this system's "
                         "programs enter folders of at most " +
                             std::to_string(platform::longestFolderPath())))
        << report.dump();
    EXPECT_TRUE(contains(report["checks"][0]["advice"], "move the host folder to a shorter path"))
        << report.dump();
}

// A host folder that the host can enter, but whose library's full path is
// longer than the system's calls take: the plug-in opens the library by its
// relative path and finds it, so doctor must too (Windows only: elsewhere no
// such folder can be entered).
TEST_F(DoctorTest, LibraryPathTooLongForTheSystemIsCheckedAsThePluginOpensIt) {
    if (platform::longestFilePath() > 1000) {
        GTEST_SKIP() << "paths of " << platform::longestFilePath() << " characters";
    }
    const std::size_t tail = std::string("\\hardware\\VORN\\ThirdInOne.dll").size();
    const std::size_t rootLength = platform::longestFilePath() - tail + 5;
    // In characters, as the system counts them: the root may be 一卡通.
    std::size_t here = 0;
    for (char c : shownInHost()) here += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    ASSERT_LT(here + 2, rootLength);
    const std::filesystem::path root = workspace.root() / std::string(rootLength - here - 1, 'x');
    std::filesystem::create_directories(root);
    std::filesystem::copy(workspace.root() / "hardware", root / "hardware",
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(root / "img");
    ASSERT_TRUE(platform::changeDirectory(systemPath(root)));

    const Json report = doctor(kExitOk);
    EXPECT_FALSE(checkWith(report, "ThirdInOne.dll",
                           "characters long, and this system's "
                           "programs open files of at most")
                     .is_null())
        << report["checks"].dump(1);
    EXPECT_FALSE(checkWith(report, "ThirdInOne.dll", "all 11 entries found").is_null());
    EXPECT_FALSE(checkWith(report, "initialisation", "opened").is_null());
}

}  // namespace
}  // namespace vorn_test

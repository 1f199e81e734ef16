// vorn-host doctor end to end: what it advises on the site's folders,
// beside the table of broken sites.
#include <filesystem>
#include <string>

#include "host_program_fixture.h"
#include "platform/platform.h"
#include "platform/tooling.h"

namespace vorn_test {
namespace {

class DoctorAdviceTest : public HostProgramTest {
  protected:
    DoctorAdviceTest() { std::filesystem::create_directories(workspace.imgDirectory()); }
};

// Only a folder named as a card's photo (P<number>.bmp) stands where a read
// must move a photo; any other folder in img\ is the site's own.
TEST_F(DoctorAdviceTest, OnlyAFolderNamedAsAPhotoInImgFails) {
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
        const Json report = runJson({"doctor"}, c.named ? kExitInitFailed : kExitOk);
        bool failed = false;
        for (const Json& line : report["checks"]) {
            failed = failed || (line["check"] == "img folder" && line["status"] == "FAIL");
        }
        EXPECT_EQ(failed, c.named) << report["checks"].dump(1);
        std::filesystem::remove_all(folder);
    }
}

// vorn-host started in the package's tools folder, below a host folder
// whose hardware\ holds other devices but not this one yet: the folder
// above is still the host folder to name with --root.
TEST_F(DoctorAdviceTest, FromToolsTheHostFolderAboveIsNamedEvenWithoutThisDevice) {
    const std::string root = platform::systemToUtf8(platform::currentDirectory());
    std::filesystem::rename(workspace.deviceDirectory(),
                            workspace.deviceDirectory().parent_path() / "OTHER");
    std::filesystem::create_directory(workspace.root() / "tools");
    ASSERT_TRUE(platform::changeDirectory(systemPath(workspace.root() / "tools")));
    const Json report = runJson({"doctor"}, kExitInitFailed);
    bool named = false;
    for (const Json& line : report["checks"]) {
        named = named || (line["check"] == "device folder" &&
                          contains(line["advice"], "run with --root " + root + " "));
    }
    EXPECT_TRUE(named) << report["checks"].dump(1);
}

}  // namespace
}  // namespace vorn_test

// The files that vorn-host writes in one step (read --page, bundle --output,
// doctor --fix's copy) are renamed over their target. What stands there and
// is no regular file is refused and kept, with the reason in the site's
// language; a target that the user named is a usage error.
#include <csignal>
#include <filesystem>

#include "file_target_cases.h"
#include "host_program_fixture.h"
#include "platform/tooling.h"
#include "sample_cards.h"

namespace vorn_test {
namespace {

std::vector<TargetCase> targetCases() {
    std::vector<TargetCase> cases = {
        {"a folder", "folder.html",
         [](const std::filesystem::path& path) { std::filesystem::create_directory(path); },
         [](const std::filesystem::path& path) { return std::filesystem::is_directory(path); },
         "is a folder", "是一个文件夹"},
    };
    for (TargetCase& c : platformTargetCases()) cases.push_back(std::move(c));
    return cases;
}

class FileTargetTest : public HostProgramTest {
  protected:
    FileTargetTest() { std::filesystem::create_directories(workspace.imgDirectory()); }
};

TEST_F(FileTargetTest, AnOutputThatIsNoRegularFileIsRefusedAndKept) {
    useCards(kEmCard);
    struct Command {
        std::vector<std::string> words;  // the target's path follows
        const char* help;
    };
    const std::vector<Command> commands = {
        {{"read", "--type", "em", "--page"}, "vorn-host read --help"},
        {{"bundle", "--output"}, "vorn-host bundle --help"},
    };
    for (const TargetCase& target : targetCases()) {
        const std::filesystem::path path = std::filesystem::current_path() / target.name;
        target.make(path);
        for (const Command& command : commands) {
            for (const bool chinese : {false, true}) {
                std::vector<std::string> args =
                    chinese ? std::vector<std::string>{"--lang", "zh"} : std::vector<std::string>{};
                args.insert(args.end(), command.words.begin(), command.words.end());
                args.push_back(target.name);
                last = run(args);
                const std::string said = chinese ? target.chinese : target.english;
                EXPECT_EQ(last.status, kExitUsage) << target.what << ": " << last.out;
                EXPECT_TRUE(contains(last.err, said)) << target.what << ": " << last.err;
                EXPECT_TRUE(contains(last.err, command.help)) << target.what << ": " << last.err;
                EXPECT_TRUE(
                    contains(last.err, platform::systemToUtf8(platform::absolutePath(target.name))))
                    << target.what << ": " << last.err;
                EXPECT_TRUE(target.kept(path)) << target.what << " after " << command.words[0];
                // A device name with an extension is the device too: asked
                // without throwing.
                std::error_code unasked;
                EXPECT_FALSE(std::filesystem::exists(target.name + ".vorn-new", unasked))
                    << target.what;
            }
        }
    }
}

// A watched page is written again at each change: what is put in its
// place meanwhile is kept, and the watch goes on and says why.
TEST_F(FileTargetTest, AWatchedPageDoesNotReplaceWhatTakesItsPlace) {
    for (const TargetCase& target : targetCases()) {
        if (target.name == "NUL") continue;  // a device name, not a name in the folder
        const std::filesystem::path path = std::filesystem::current_path() / target.name;
        useCards("");
        atPause(40, [&](int n) {
            if (n == 1) {
                std::filesystem::remove(path);
                target.make(path);
                useCards(kEmCard);
            }
            if (n == 2) std::raise(SIGINT);
        });
        last = run({"poll", "--watch", "--interval", "40", "--page", target.name});
        EXPECT_EQ(last.status, kExitInterrupted) << target.what << ": " << last.err;
        EXPECT_TRUE(contains(last.out + last.err, target.english))
            << target.what << ": " << last.out << last.err;
        EXPECT_TRUE(target.kept(path)) << target.what;
        std::filesystem::remove_all(path);
        std::filesystem::remove(path.parent_path() / "linked.html");
    }
}

// doctor --fix names its copy itself: what stands there is said and kept,
// and config.ini is not touched.
TEST_F(FileTargetTest, TheSuggestedCopyIsNotWrittenOverWhatIsNoRegularFile) {
    const std::string config = "[Config]\nComPort=COM3\n";
    workspace.writeConfig(config);
    for (const TargetCase& target : targetCases()) {
        if (target.name == "NUL") continue;  // a device name, not a name in the folder
        const std::filesystem::path path = workspace.deviceDirectory() / "config.suggested.ini";
        target.make(path);
        last = run({"doctor", "--fix", "--write"});
        EXPECT_TRUE(contains(last.out + last.err, "config.suggested.ini could not be written"))
            << target.what << ": " << last.out << last.err;
        EXPECT_TRUE(contains(last.out + last.err, target.english))
            << target.what << ": " << last.out << last.err;
        EXPECT_TRUE(target.kept(path)) << target.what;
        EXPECT_FALSE(std::filesystem::exists(workspace.deviceDirectory() / "config.ini.bak"))
            << target.what;
        std::filesystem::remove_all(path);
        std::filesystem::remove(workspace.deviceDirectory() / "linked.html");
    }
}

}  // namespace
}  // namespace vorn_test

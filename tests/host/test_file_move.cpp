// kelMoveFile (host/services.h).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/seams.h"
#include "host/services.h"
#include "platform/platform.h"
#include "temp_dir.h"

namespace {

class FileMove : public testing::Test {
  protected:
    void SetUp() override { host_seam::resetHost(); }
    void TearDown() override { host_seam::resetHost(); }
    host_test::TempDir dir;
};

}  // namespace

TEST_F(FileMove, MovesToANewTarget) {
    const std::string source = dir.write("photo.tmp", "image bytes");
    const std::string target = dir.file("photo.bmp");
    EXPECT_EQ(kelMoveFile(source, target, true), 0);
    EXPECT_FALSE(std::filesystem::exists(source));
    EXPECT_EQ(host_test::TempDir::read(target), "image bytes");
}

TEST_F(FileMove, ReplacesAnExistingTarget) {
    const std::string source = dir.write("new.bmp", "new");
    const std::string target = dir.write("old.bmp", "old contents");
    EXPECT_EQ(kelMoveFile(source, target, true), 0);
    EXPECT_FALSE(std::filesystem::exists(source));
    EXPECT_EQ(host_test::TempDir::read(target), "new");
}

TEST_F(FileMove, KeepsAnExistingTargetWithoutOverwrite) {
    const std::string source = dir.write("new.bmp", "new");
    const std::string target = dir.write("old.bmp", "old");
    EXPECT_EQ(kelMoveFile(source, target, false), -1);
    EXPECT_EQ(host_test::TempDir::read(source), "new");
    EXPECT_EQ(host_test::TempDir::read(target), "old");
}

TEST_F(FileMove, FailsForAMissingSource) {
    const std::string target = dir.write("old.bmp", "old");
    EXPECT_EQ(kelMoveFile(dir.file("missing.bmp"), target, true), -1);
    EXPECT_EQ(host_test::TempDir::read(target), "old");
}

TEST_F(FileMove, TakesBackslashPaths) {
    std::filesystem::create_directories(dir.path() / "sub");
    dir.write("sub/a.txt", "a");
    const std::string base = dir.path().string();
    EXPECT_EQ(kelMoveFile(base + "\\sub\\a.txt", base + "\\sub\\b.txt", true), 0);
    EXPECT_EQ(host_test::TempDir::read(dir.file("sub/b.txt")), "a");
}

// A photo name keeps a double-byte character whose trail byte is 0x5C: in
// the platform's form of the path it is still one file directly in img.
TEST_F(FileMove, PlatformPathKeepsTheTrailByteOfADoubleByteCharacter) {
    const std::string name = "P\x81\x5c\xB0\x5C.bmp";
    const std::string path = platform::nativePath("img\\" + name);
    ASSERT_EQ(path.size(), 4 + name.size());
    EXPECT_EQ(path.substr(4), name);
    EXPECT_TRUE(path[3] == '/' || path[3] == '\\');
}

TEST_F(FileMove, JournalsEachCall) {
    const std::string source = dir.write("a.txt", "a");
    const std::string target = dir.file("b.txt");
    kelMoveFile(source, target, true);
    kelMoveFile(source, target, false);
    const host_seam::Journal journal = host_seam::journal();
    ASSERT_EQ(journal.fileMoves.size(), 2u);
    EXPECT_EQ(journal.fileMoves[0].source, source);
    EXPECT_EQ(journal.fileMoves[0].target, target);
    EXPECT_TRUE(journal.fileMoves[0].overwrite);
    EXPECT_EQ(journal.fileMoves[0].result, 0);
    EXPECT_FALSE(journal.fileMoves[1].overwrite);
    EXPECT_EQ(journal.fileMoves[1].result, -1);
    ASSERT_EQ(journal.calls.size(), 2u);
    EXPECT_EQ(journal.calls[0], "kelMoveFile(" + source + "," + target + ",1)=0");
    EXPECT_EQ(journal.calls[1], "kelMoveFile(" + source + "," + target + ",0)=-1");
}

// kelGetPrivateProfileInt (host/hardware.h) on real files.
#include <gtest/gtest.h>

#include <string>

#include "host/hardware.h"
#include "host/seams.h"
#include "non_regular_files.h"
#include "temp_dir.h"

namespace {

// Checks kelGetPrivateProfileInt from file to number: it opens the path, finds section and key,
// converts the value to an unsigned result and journals the call. The caller's default stands in
// when the file, section, key or value is missing. Each test works in its own temporary directory,
// and the fixture resets the host so that the journal holds just that test's calls.
class Profile : public testing::Test {
  protected:
    void SetUp() override { host_seam::resetHost(); }
    void TearDown() override { host_seam::resetHost(); }
    host_test::TempDir dir;
};

}  // namespace

TEST_F(Profile, ReadsValuesFromAFile) {
    // The UTF-8 mark sits on a comment line, so it spoils nothing. In front of [Device] it would
    // be part of that line and the header would be lost.
    const std::string path = dir.write("config.ini",
                                       "\xEF\xBB\xBF; VORN settings\r\n"
                                       "[Device]\r\n"
                                       "  Port = 5 \r\n"
                                       "Baud=115200\r\n"
                                       "Negative=-1\r\n"
                                       "Garbage=abc\r\n"
                                       "Trailing=12abc\r\n"
                                       "Empty=\r\n"
                                       "Big=2147483648\r\n");
    EXPECT_EQ(kelGetPrivateProfileInt("Device", "Port", 1, path), 5u);
    EXPECT_EQ(kelGetPrivateProfileInt("device", "BAUD", 1, path), 115200u);
    // The result is unsigned, so -1 wraps to 4294967295, that is 2^32 - 1.
    EXPECT_EQ(kelGetPrivateProfileInt("Device", "Negative", 1, path), 4294967295u);
    // The key exists, so the default 9 is not used: text without leading digits gives 0, and 12abc
    // gives the 12 before the first letter.
    EXPECT_EQ(kelGetPrivateProfileInt("Device", "Garbage", 9, path), 0u);
    EXPECT_EQ(kelGetPrivateProfileInt("Device", "Trailing", 9, path), 12u);
    // An empty value counts as missing, as with GetPrivateProfileInt.
    EXPECT_EQ(kelGetPrivateProfileInt("Device", "Empty", 9, path), 9u);
    // 2147483648 is 2^31, one more than a signed 32-bit integer holds, and must come back
    // unclamped.
    EXPECT_EQ(kelGetPrivateProfileInt("Device", "Big", 9, path), 2147483648u);
}

TEST_F(Profile, DefaultWhenFileSectionOrKeyIsMissing) {
    const std::string path = dir.write("config.ini", "[Device]\nPort=5\n");
    EXPECT_EQ(kelGetPrivateProfileInt("Device", "Port", 3, dir.file("absent.ini")), 3u);
    EXPECT_EQ(kelGetPrivateProfileInt("Other", "Port", 3, path), 3u);
    EXPECT_EQ(kelGetPrivateProfileInt("Device", "Baud", 3, path), 3u);
    // The default is passed as a signed number and converted in the same way as a value from the
    // file.
    EXPECT_EQ(kelGetPrivateProfileInt("Device", "Baud", -1, path), 4294967295u);
    // A null section or key name counts as missing and yields the default.
    EXPECT_EQ(kelGetPrivateProfileInt(nullptr, "Port", 4, path), 4u);
    EXPECT_EQ(kelGetPrivateProfileInt("Device", nullptr, 4, path), 4u);
}

// A configuration file that is no regular file reads as missing, at once:
// a FIFO must not hold the device's initialisation until a writer appears.
TEST_F(Profile, DefaultWhenThePathIsNoRegularFile) {
    // With no such file kinds on this platform the loop would check nothing, so the test reports a
    // skip instead of a pass.
    if (vorn_test::nonRegularFileKinds().empty())
        GTEST_SKIP() << "no FIFO, socket or terminal here";
    const std::string path = dir.file("config.ini");
    vorn_test::forEachNonRegularFile(path, "[Device]\nPort=5\n", [&] {
        // The default 3 tells the outcomes apart: 5 would mean that the content had been read.
        EXPECT_EQ(kelGetPrivateProfileInt("Device", "Port", 3, path), 3u);
    });
}

TEST_F(Profile, ReadsAgainOnEveryCall) {
    const std::string path = dir.write("config.ini", "[D]\nk=1\n");
    EXPECT_EQ(kelGetPrivateProfileInt("D", "k", 0, path), 1u);
    // The new text has the same length as the old, so even a cache that compared file sizes would
    // be caught returning 1.
    dir.write("config.ini", "[D]\nk=2\n");
    EXPECT_EQ(kelGetPrivateProfileInt("D", "k", 0, path), 2u);
}

TEST_F(Profile, TakesBackslashPaths) {
    // Devices pass the Windows form that getDevConfigFile builds.
    std::filesystem::create_directories(dir.path() / "hardware" / "VORN");
    // The file is written with forward slashes into directories made beforehand, then read through
    // a path whose tail uses backslashes.
    dir.write("hardware/VORN/config.ini", "[Device]\nPort=8\n");
    const std::string path = dir.path().string() + "\\hardware\\VORN\\config.ini";
    EXPECT_EQ(kelGetPrivateProfileInt("Device", "Port", 0, path), 8u);
}

TEST_F(Profile, JournalsEachCall) {
    const std::string path = dir.write("config.ini", "[Device]\nPort=-1\n");
    kelGetPrivateProfileInt("Device", "Port", 2, path);
    kelGetPrivateProfileInt("Device", "Missing", -3, path);
    const host_seam::Journal journal = host_seam::journal();
    ASSERT_EQ(journal.calls.size(), 2u);
    EXPECT_EQ(journal.calls[0], "kelGetPrivateProfileInt(Device,Port,2)=4294967295");
    // The journal shows the default as passed, signed, and the result as returned, unsigned: -3
    // becomes 2^32 - 3 = 4294967293.
    EXPECT_EQ(journal.calls[1], "kelGetPrivateProfileInt(Device,Missing,-3)=4294967293");
}

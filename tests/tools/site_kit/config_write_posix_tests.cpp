// A real full disk, as far as one process can have it: a file size limit
// makes the system refuse the bytes past it, as a full disk does.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/vorn_host/config_fix/config_fix.h"

namespace {

namespace fix = vorn_host::config_fix;

// A file that cannot be opened gives an empty string, so a lost config.ini or backup fails the
// comparisons below instead of throwing.
std::string contentOf(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(ConfigWriteOnAFullDisk, ConfigIniStaysAsItWasAndNoHalfFileIsLeft) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("vorn-full-disk-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string config = (folder / "config.ini").string();
    const std::string original = "[Config]\nComBaud=9600\n";
    std::ofstream(config, std::ios::binary) << original;
    // The sizes lie on either side of the 4096-byte limit: the original is 22 bytes, so its backup
    // fits, while this text is 24 + 8192 = 8216 bytes and is cut off part way.
    const std::string fixed = "[Config]\r\nComBaud=9600\r\n" + std::string(8192, ';');

    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    // By default SIGXFSZ ends the process; ignored, it lets the write past the limit fail with an
    // error that the code can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = previous;
    // Lowering the soft limit alone leaves the hard one as it was, so an unprivileged process may
    // raise it again afterwards.
    limited.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const fix::WriteOutcome outcome =
        fix::writeInPlace(config, original, fixed, fix::systemFiles());
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(outcome.written);
    EXPECT_NE(outcome.error, "");
    EXPECT_EQ(contentOf(config), original);
    EXPECT_EQ(contentOf(folder / "config.ini.bak"), original);
    EXPECT_FALSE(std::filesystem::exists(folder / "config.ini.vorn-new"));
    std::filesystem::remove_all(folder);
}

}  // namespace

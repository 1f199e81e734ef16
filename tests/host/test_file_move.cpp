// kelMoveFile (host/services.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "host/seams.h"
#include "host/services.h"
#include "platform/platform.h"
#include "temp_dir.h"

namespace {

// Checks kelMoveFile by its result, 0 or -1, and by what is left on disk afterwards, and checks
// the path conversion of platform::nativePath. The tests on this fixture stay inside one temporary
// folder: dir.write creates a file and returns its full path, the move runs, and the files are
// read back. A second fixture repeats the move towards a small separate volume, where the copy can
// run out of space. Both reset the host around each test, since the journal is compared as a
// whole.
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
    // A refused move leaves both files as they were, so the caller still has the source to try
    // again.
    EXPECT_EQ(kelMoveFile(source, target, false), -1);
    EXPECT_EQ(host_test::TempDir::read(source), "new");
    EXPECT_EQ(host_test::TempDir::read(target), "old");
}

TEST_F(FileMove, FailsForAMissingSource) {
    const std::string target = dir.write("old.bmp", "old");
    // Overwriting is allowed here, yet the target must survive: it may not be removed before the
    // source is known to exist.
    EXPECT_EQ(kelMoveFile(dir.file("missing.bmp"), target, true), -1);
    EXPECT_EQ(host_test::TempDir::read(target), "old");
}

TEST_F(FileMove, TakesBackslashPaths) {
    // The folder has to come first, because opening an output stream does not create missing
    // folders.
    std::filesystem::create_directories(dir.path() / "sub");
    dir.write("sub/a.txt", "a");
    const std::string base = dir.path().string();
    // The path mixes the platform's own form in base with backslashes after it. On POSIX a
    // backslash is an ordinary name character, so without conversion the source would not be
    // found.
    EXPECT_EQ(kelMoveFile(base + "\\sub\\a.txt", base + "\\sub\\b.txt", true), 0);
    EXPECT_EQ(host_test::TempDir::read(dir.file("sub/b.txt")), "a");
}

// The platform's form of a path changes only its separators: the trail
// byte 0x5C of a double-byte character stays, and a "\\" after 0x80 (a
// character of its own, no lead byte) is a separator.
TEST_F(FileMove, PlatformPathChangesOnlyTheSeparators) {
    // Takes the separator from the function's own answer, so the expected strings below fit both
    // POSIX and Windows.
    const char separator = platform::nativePath("a\\b")[1];
    // Each row lists the byte offsets that must become separators. In the first, offset 3 follows
    // "img", while the 0x5C bytes at 6 and 8 are trail bytes after 0x81 and 0xB0 and must stay. In
    // the second, 0x80 at 5 does not claim the backslash at 6. The third literal is split because
    // "A" is a hex digit and would otherwise be read as part of the \x80 escape.
    const std::pair<std::string, std::vector<std::size_t>> cases[] = {
        {"img\\P\x81\x5c\xB0\x5C.bmp", {3}},
        {"img\\P\x80\\x.bmp", {3, 6}},
        {"img\\P\x80"
         "A\\x.bmp",
         {3, 7}},
    };
    for (const auto& c : cases) {
        std::string expected = c.first;
        for (std::size_t at : c.second) expected[at] = separator;
        EXPECT_EQ(platform::nativePath(c.first), expected) << c.first;
    }
}

TEST_F(FileMove, JournalsEachCall) {
    const std::string source = dir.write("a.txt", "a");
    const std::string target = dir.file("b.txt");
    kelMoveFile(source, target, true);
    // By now the source is gone and the target exists, so this call fails and gives the journal a
    // second, different result.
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
    // The journal line ends with the overwrite flag as 1 or 0 and then the result.
    EXPECT_EQ(journal.calls[0], "kelMoveFile(" + source + "," + target + ",1)=0");
    EXPECT_EQ(journal.calls[1], "kelMoveFile(" + source + "," + target + ",0)=-1");
}

// --- a move to another volume -------------------------------------------------

namespace {

namespace fs = std::filesystem;

constexpr const char* kVolumeVariable = "VORN_SMALL_VOLUME";
constexpr const char* kMountedMarker = "mounted";
constexpr std::size_t kOldPhotoSize = 8 * 1024;
constexpr std::size_t kNewPhotoSize = 64 * 1024;
constexpr std::size_t kFillChunk = 4 * 1024;
// The vendor file's permission bits: none that a new file gets by default
// on POSIX.
constexpr fs::perms kPhotoPermissions =
    fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec | fs::perms::group_read |
    fs::perms::group_write | fs::perms::group_exec | fs::perms::others_read;

// A folder on a small file system of its own (tests/host/CMakeLists.txt
// mounts one for these cases when the suite runs as root and leaves the
// marker file in it). The cases skip without it.
std::optional<fs::path> smallVolume() {
    const char* folder = std::getenv(kVolumeVariable);
    // The marker proves that the volume is really mounted. With the variable alone, the cases
    // could fill up and clear a plain folder on a larger file system.
    if (folder == nullptr || !fs::exists(fs::path(folder) / kMountedMarker)) return std::nullopt;
    return fs::path(folder);
}

// Writes until the volume refuses more.
void fillUp(const fs::path& file) {
    std::ofstream out(file, std::ios::binary);
    const std::string chunk(kFillChunk, 'f');
    // Flushing after each chunk brings a full volume to light at once; otherwise the bytes could
    // wait in the stream's buffer while the loop went on.
    while (out.write(chunk.data(), static_cast<std::streamsize>(chunk.size())) && out.flush()) {
    }
}

std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives entries in no particular order, so the lists are sorted before
    // they are compared.
    std::sort(names.begin(), names.end());
    return names;
}

struct CrossVolumeCase {
    const char* name;
    bool oldPhoto;  // the target already holds an older photo
    bool full;      // the rest of the volume is filled up before the move
    bool replace;
    int result;
};

void PrintTo(const CrossVolumeCase& c, std::ostream* out) { *out << c.name; }

class CrossVolumeMove : public testing::TestWithParam<CrossVolumeCase> {
  protected:
    void SetUp() override {
        host_seam::resetHost();
        volume_ = smallVolume();
        // The skip returns from SetUp and the test body does not run, but TearDown still does,
        // which is why it tests volume_ again.
        if (!volume_) GTEST_SKIP() << "needs a small file system mounted by the suite as root";
        // Clears what an interrupted earlier run may have left, such as a filler file that would
        // leave no room for the older photo.
        clearVolume();
    }
    void TearDown() override {
        if (volume_) clearVolume();
        host_seam::resetHost();
    }
    void clearVolume() {
        for (const auto& entry : fs::directory_iterator(*volume_)) {
            // The marker must stay, or smallVolume would find no volume for the next case.
            if (entry.path().filename() != kMountedMarker) fs::remove_all(entry.path());
        }
    }
    std::optional<fs::path> volume_;
    host_test::TempDir dir;  // on the system's temporary folder, another volume
};

// Result 0 means the new photo is in place and the source gone; -1 means both sides are unchanged.
const CrossVolumeCase kCrossVolumeCases[] = {
    {"NewTarget", false, false, true, 0},
    {"ReplacesTheOlderPhoto", true, false, true, 0},
    // The copy cannot be whole: the older photo stays as it was.
    {"FullVolumeKeepsTheOlderPhoto", true, true, true, -1},
    {"FullVolumeWithoutOlderPhoto", false, true, true, -1},
    {"KeepsAnExistingTargetWithoutOverwrite", true, false, false, -1},
    {"NewTargetWithoutOverwrite", false, false, false, 0},
};

}  // namespace

TEST_P(CrossVolumeMove, NeverTouchesTheOlderPhotoUntilTheCopyIsWhole) {
    const CrossVolumeCase& c = GetParam();
    const std::string newPhoto = "BM" + std::string(kNewPhotoSize, 'n');
    const std::string oldPhoto = "BM" + std::string(kOldPhotoSize, 'o');
    const std::string source = dir.write("zp.bmp", newPhoto);
    fs::permissions(source, kPhotoPermissions);
    // As the system keeps them: all of them on POSIX, on Windows the one
    // read-only attribute, which these bits leave off.
    const fs::perms vendorPermissions = fs::status(source).permissions() & fs::perms::mask;
    const fs::path target = *volume_ / "P1.bmp";
    if (c.oldPhoto) std::ofstream(target, std::ios::binary) << oldPhoto;
    if (c.full) fillUp(*volume_ / "filler");
    const std::vector<std::string> before = filesIn(*volume_);

    EXPECT_EQ(kelMoveFile(source, target.string(), c.replace), c.result);

    const bool moved = c.result == 0;
    EXPECT_EQ(fs::exists(source), !moved);
    // Named rather than shown: a photo is tens of kilobytes.
    const auto photoAtTarget = [&]() -> std::string {
        if (!fs::exists(target)) return "nothing";
        const std::string bytes = host_test::TempDir::read(target.string());
        if (bytes == newPhoto) return "the new photo";
        if (bytes == oldPhoto) return "the older photo";
        return std::to_string(bytes.size()) + " bytes of neither";
    };
    EXPECT_EQ(photoAtTarget(), moved        ? "the new photo"
                               : c.oldPhoto ? "the older photo"
                                            : "nothing");
    // The moved photo keeps the vendor file's permissions.
    if (moved && fs::exists(target)) {
        EXPECT_EQ(fs::status(target).permissions() & fs::perms::mask, vendorPermissions);
    }
    // No temporary file is left, whatever happened.
    std::vector<std::string> expected = before;
    if (moved && !c.oldPhoto) expected.push_back(target.filename().string());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(filesIn(*volume_), expected);
}

// The row names become part of the test names, so they must be unique and hold only characters
// that gtest accepts.
INSTANTIATE_TEST_SUITE_P(Cases, CrossVolumeMove, testing::ValuesIn(kCrossVolumeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// doctor --fix --write never loses a file: the original is kept under a
// free name before config.ini is replaced in one step, and a failure at any
// step (a full disk among them) leaves config.ini and every backup as they
// were.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "tools/vorn_host/config_fix/config_fix.h"

namespace {

namespace fix = vorn_host::config_fix;

// Files in memory; a write can be made to fail as a full disk does, part
// way through, and the move can be refused.
class MemoryFiles : public fix::Files {
  public:
    // Path to bytes; public, so that a test can lay out the files beforehand and look at them
    // afterwards.
    std::map<std::string, std::string> files;
    std::string fullDiskAt;  // a write to a path ending so fails
    bool refuseMove = false;
    // Runs ahead of each read; a test uses it to change a file behind the writer's back.
    std::function<void()> beforeRead;

    bool exists(const std::string& path) override { return files.count(path) != 0; }
    bool read(const std::string& path, std::string& bytes) override {
        // The hook comes before the lookup, so this same read already returns what the hook
        // stored.
        if (beforeRead) beforeRead();
        if (!exists(path)) return false;
        bytes = files[path];
        return true;
    }
    bool writeNew(const std::string& path, const std::string& bytes, std::string& reason) override {
        // A taken path is refused and its bytes stay, which is what forces the search for a free
        // backup name.
        if (exists(path)) {
            reason = "exists";
            return false;
        }
        // Compares the path's end: for ".bak.1" the 21 characters of "site/config.ini.bak.1" are
        // compared from position 15 and match, while "site/config.ini.bak" does not. The size test
        // comes first because the subtraction would wrap for a path shorter than the ending. An
        // empty ending would match every path, so it is ruled out.
        if (!fullDiskAt.empty() && path.size() >= fullDiskAt.size() &&
            path.compare(path.size() - fullDiskAt.size(), fullDiskAt.size(), fullDiskAt) == 0) {
            reason = "no space left on the disk";
            return false;  // the platform removes what it wrote
        }
        files[path] = bytes;
        return true;
    }
    bool replace(const std::string& source, const std::string& target,
                 std::string& reason) override {
        if (refuseMove || !exists(source)) {
            reason = "refused";
            return false;
        }
        // As with a rename over an existing file, the target's former bytes are gone after this;
        // only a backup made earlier still has them.
        files[target] = files[source];
        files.erase(source);
        return true;
    }
    void remove(const std::string& path) override { files.erase(path); }
};

const std::string kConfig = "site/config.ini";
// Differs from kNew in both the digits and the line ends, so a comparison cannot take one text for
// the other.
const std::string kOld = "[Config]\nComBaud=９６００\n";
const std::string kNew = "[Config]\r\nComBaud=9600\r\n";

// One row: the files and faults before the call, then what is expected of it.
struct WriteCase {
    const char* what;
    std::map<std::string, std::string> before;  // besides config.ini
    std::string fullDiskAt;
    bool refuseMove;
    bool changedMeanwhile;
    bool written;
    // The backup's expected path, empty when none could be made. A run that fails after the backup
    // still reports it and leaves it in place.
    std::string backup;
};

TEST(ConfigWrite, NoStepLosesAFile) {
    // The backup takes the first free name: .bak, then .bak.1, then .bak.2. In the fourth row .bak
    // is taken, so the disk fills at .bak.1 and no backup comes about; in the rows that fail
    // later, the backup is already there.
    const std::vector<WriteCase> cases = {
        {"a first fix", {}, "", false, false, true, "site/config.ini.bak"},
        {"a backup there already",
         {{"site/config.ini.bak", "older"}},
         "",
         false,
         false,
         true,
         "site/config.ini.bak.1"},
        {"two backups there already",
         {{"site/config.ini.bak", "older"}, {"site/config.ini.bak.1", "old"}},
         "",
         false,
         false,
         true,
         "site/config.ini.bak.2"},
        {"a full disk for the backup",
         {{"site/config.ini.bak", "older"}},
         ".bak.1",
         false,
         false,
         false,
         ""},
        {"a full disk for the new text",
         {},
         ".vorn-new",
         false,
         false,
         false,
         "site/config.ini.bak"},
        {"the move refused", {}, "", true, false, false, "site/config.ini.bak"},
        {"config.ini edited meanwhile", {}, "", false, true, false, "site/config.ini.bak"},
        {"a temporary file left by a stopped run",
         {{"site/config.ini.vorn-new", "half"}},
         "",
         false,
         false,
         true,
         "site/config.ini.bak"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFiles files;
        files.files = c.before;
        // Has to follow the assignment of c.before, which replaces the whole map and would drop
        // config.ini.
        files.files[kConfig] = kOld;
        files.fullDiskAt = c.fullDiskAt;
        files.refuseMove = c.refuseMove;
        // Each read finds "edited" although the caller passes kOld as the text it saw, so the
        // replacement must be given up. The hook refers to this round's files object and lives
        // inside it, so it cannot outlast it.
        if (c.changedMeanwhile) files.beforeRead = [&] { files.files[kConfig] = "edited"; };

        const fix::WriteOutcome outcome = fix::writeInPlace(kConfig, kOld, kNew, files);
        EXPECT_EQ(outcome.written, c.written);
        // The error is empty exactly when the text was written; a failure without a reason is a
        // failed test too.
        EXPECT_EQ(outcome.error.empty(), c.written) << outcome.error;
        EXPECT_EQ(outcome.backup, c.backup);
        // config.ini is the new text or exactly as it was.
        const std::string expected = c.written ? kNew : (c.changedMeanwhile ? "edited" : kOld);
        // The index operator adds an empty entry for a path that is gone, so a lost config.ini
        // shows up as a mismatch.
        EXPECT_EQ(files.files[kConfig], expected);
        // Every earlier file except our own leftover is untouched.
        for (const auto& [path, bytes] : c.before) {
            if (path == "site/config.ini.vorn-new") continue;
            EXPECT_EQ(files.files[path], bytes) << path;
        }
        if (!c.backup.empty()) {
            // Also holds for the row edited meanwhile, where every read gives "edited": the backup
            // has to hold the text that was passed in.
            EXPECT_EQ(files.files[c.backup], kOld);
        }
        // Checked in every row, so the temporary name must be free after success, after a failure
        // and when it was taken at the start.
        EXPECT_FALSE(files.exists("site/config.ini.vorn-new"));
    }
}

std::string contentOf(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(ConfigWrite, OnTheDiskAnEarlierBackupStaysAndTheCopyIsBeside) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("vorn-config-write-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // Clears what a stopped run with the same seed may have left; a leftover config.ini.bak.1
    // would shift the backup's name.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string config = (folder / "config.ini").string();
    // The unnamed stream closes at the end of the statement, so the bytes are in the file before
    // the next step reads it.
    std::ofstream(config, std::ios::binary) << kOld;
    std::ofstream(folder / "config.ini.bak", std::ios::binary) << "older";

    std::string reason;
    ASSERT_TRUE(fix::writeSuggested(config, kNew, fix::systemFiles(), reason)) << reason;
    // A second suggestion replaces the first, unlike a backup; the added ";" shows which of the
    // two is on the disk.
    ASSERT_TRUE(fix::writeSuggested(config, kNew + ";", fix::systemFiles(), reason)) << reason;
    EXPECT_EQ(contentOf(folder / "config.suggested.ini"), kNew + ";");

    const fix::WriteOutcome outcome = fix::writeInPlace(config, kOld, kNew, fix::systemFiles());
    EXPECT_TRUE(outcome.written) << outcome.error;
    // config.ini.bak already holds "older", so the copy goes one name further.
    EXPECT_EQ(outcome.backup, config + ".bak.1");
    EXPECT_EQ(contentOf(folder / "config.ini"), kNew);
    EXPECT_EQ(contentOf(folder / "config.ini.bak"), "older");
    EXPECT_EQ(contentOf(folder / "config.ini.bak.1"), kOld);
    EXPECT_FALSE(std::filesystem::exists(folder / "config.ini.vorn-new"));
    std::filesystem::remove_all(folder);
}

}  // namespace

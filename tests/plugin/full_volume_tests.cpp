// The log on a volume that fills up and then has room again: a line that
// did not fit is left out whole, the file keeps ending in a whole line, and
// the first line that fits again says how many were lost. On a small file
// system mounted for this case alone (tests/plugin/CMakeLists.txt, as root);
// the case skips without it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device_workspace.h"
#include "hardware_vorn/diagnostics/plugin_log.h"
#include "loaded_plugin.h"
#include "log_lines.h"
#include "recorders.h"

namespace vorn_test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kVolumeVariable = "VORN_SMALL_VOLUME";
constexpr const char* kMountedMarker = "mounted";
constexpr std::size_t kFillChunk = 4 * 1024;
constexpr int kPollsWhileFull = 50;
constexpr int kPollsAfter = 5;

std::optional<fs::path> smallVolume() {
    const char* folder = std::getenv(kVolumeVariable);
    if (folder == nullptr || !fs::exists(fs::path(folder) / kMountedMarker)) return std::nullopt;
    return fs::path(folder);
}

void clearVolume(const fs::path& volume) {
    for (const auto& entry : fs::directory_iterator(volume)) {
        if (entry.path().filename() != kMountedMarker) fs::remove_all(entry.path());
    }
}

// Writes until the volume refuses more.
void fillUp(const fs::path& file) {
    std::ofstream out(file, std::ios::binary);
    const std::string chunk(kFillChunk, 'f');
    while (out.write(chunk.data(), static_cast<std::streamsize>(chunk.size())) && out.flush()) {
    }
}

class FullVolumeLogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        volume_ = smallVolume();
        if (!volume_) GTEST_SKIP() << "needs a small file system mounted by the suite as root";
        clearVolume(*volume_);
        workspace_ = std::make_unique<DeviceWorkspace>("VORN", *volume_ / "host");
        workspace_->installReader();
        workspace_->writeScenario("port = 1001\nem_card = 7\n");
        workspace_->writeConfig("[Config]\nRestTimeOK=0\nRestTime=0\n[log]\nlevel=3\n");
        plugin_ = std::make_unique<LoadedPlugin>(workspace_->folder());
        ASSERT_TRUE(plugin_->loaded()) << plugin_->error();
    }
    void TearDown() override {
        plugin_.reset();
        workspace_.reset();
        if (volume_) clearVolume(*volume_);
    }

    int poll() {
        std::string number;
        return plugin_->ic().read(number, -1, false, nullptr, nullptr, 0, nullptr);
    }

    FreshHost host_;
    SilentMessageBoxes boxes_;
    std::optional<fs::path> volume_;
    std::unique_ptr<DeviceWorkspace> workspace_;
    std::unique_ptr<LoadedPlugin> plugin_;
};

// What a run left in the log: its lines but those that tell of a loss,
// and the lines those say were lost.
struct Tally {
    std::size_t written = 0;
    std::size_t lossesTold = 0;
    unsigned long linesLost = 0;
};

Tally tally(const fs::path& file) {
    Tally t;
    for (const LogLine& line : logLines(file)) {
        if (line.kind != "log-lines-lost") {
            ++t.written;
            continue;
        }
        ++t.lossesTold;
        const std::string count = " count=";
        EXPECT_EQ(line.pairs.rfind(count, 0), 0u) << line.pairs;
        t.linesLost += std::stoul(line.pairs.substr(count.size()));
    }
    return t;
}

// A run of the reader while the volume fills up and has room again; the
// volume is full from fill on until room.
struct FullRun {
    const char* name;
    std::vector<const char*> steps;  // "start", "poll", "stop", "fill", "room"
};

void PrintTo(const FullRun& run, std::ostream* out) { *out << run.name; }

const FullRun kFullRuns[] = {
    {"LostWhileStarted", {"start", "fill", "poll", "poll", "poll", "room", "poll", "stop"}},
    // The stop's lines are lost too: the next start tells of them.
    {"LostUntilTheStop",
     {"start", "fill", "poll", "poll", "stop", "room", "start", "poll", "stop"}},
};

class FullRunTest : public FullVolumeLogTest, public ::testing::WithParamInterface<FullRun> {
  protected:
    // The run, with the volume filled where the run says or never.
    Tally run(bool fill) {
        const fs::path filler = *volume_ / "filler";
        const fs::path log = workspace_->deviceDirectory() / vorn::log::kFileName;
        fs::remove(log);
        for (const std::string step : GetParam().steps) {
            if (step == "start") {
                EXPECT_TRUE(plugin_->device().initialize());
            }
            if (step == "stop") plugin_->device().terminate();
            // Enough reads that their lines outgrow what the file's last
            // block of the volume still holds.
            if (step == "poll") {
                for (int i = 0; i < kPollsWhileFull; ++i) EXPECT_EQ(poll(), 0);
            }
            if (step == "fill" && fill) fillUp(filler);
            if (step == "room") fs::remove(filler);
        }
        return tally(log);
    }
};

// Every line left out is counted once there is room, whichever start the
// room comes in: the lines written and the lines told lost are the lines of
// the same run on a volume with room.
TEST_P(FullRunTest, TellsOfEveryLineLeftOut) {
    // The settings read once per load are read by this run, not the next.
    run(false);
    const Tally withRoom = run(false);
    ASSERT_EQ(withRoom.lossesTold, 0u);
    const Tally full = run(true);
    EXPECT_GE(full.lossesTold, 1u);
    EXPECT_GT(full.linesLost, 0u);
    EXPECT_EQ(full.written + full.linesLost, withRoom.written);
}

INSTANTIATE_TEST_SUITE_P(Runs, FullRunTest, ::testing::ValuesIn(kFullRuns),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FullVolumeLogTest, LeavesOutWholeLinesAndSaysHowManyOnceThereIsRoom) {
    ASSERT_TRUE(plugin_->device().initialize());
    const fs::path filler = *volume_ / "filler";
    fillUp(filler);
    // Reads never suffer.
    for (int i = 0; i < kPollsWhileFull; ++i) EXPECT_EQ(poll(), 0);
    fs::remove(filler);
    for (int i = 0; i < kPollsAfter; ++i) EXPECT_EQ(poll(), 0);
    plugin_->device().terminate();

    const std::vector<LogLine> lines =
        logLines(workspace_->deviceDirectory() / vorn::log::kFileName);
    ASSERT_FALSE(lines.empty());
    std::size_t lossesTold = 0;
    for (const LogLine& line : lines) lossesTold += line.kind == "log-lines-lost";
    EXPECT_EQ(lossesTold, 1u);
    EXPECT_EQ(lines.back().kind, "log-stopped");
}

}  // namespace
}  // namespace vorn_test

// The reader used by several host threads at once, as hosts do: a worker
// reads while the window thread asks for the photo name. Run by every
// preset, and by the ThreadSanitizer preset, which must report nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "hardware_vorn/diagnostics/plugin_log.h"
#include "host/services.h"
#include "log_lines.h"
#include "plugin_fixture.h"

namespace vorn_test {
namespace {

constexpr auto kStressTime = std::chrono::seconds(3);
constexpr int kAskForNumber = -1;

class ThreadTest : public PluginTest {
  protected:
    void SetUp() override { start("", std::string("em_card = 7\n") + kIdentityScenario); }
};

// Runs each body on its own thread until the time is up.
void runTogether(const std::vector<std::function<void()>>& bodies) {
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (const auto& body : bodies) {
        threads.emplace_back([&stop, &body] {
            while (!stop.load()) body();
        });
    }
    std::this_thread::sleep_for(kStressTime);
    stop = true;
    for (std::thread& t : threads) t.join();
}

TEST_F(ThreadTest, ReadsBeepsAndPhotoNamesFromFourThreads) {
    std::atomic<long> identityReads{0}, polls{0}, names{0}, tornNames{0};
    std::mutex seenMutex;
    std::vector<std::string> unexpected;
    runTogether({
        [&] {
            std::vector<std::string> fields;
            if (reader2nd().readCard(fields, HW_CARD_ID_2ND, false, 0)) ++identityReads;
        },
        [&] {
            std::string number;
            if (ic().read(number, kAskForNumber, false, nullptr, nullptr, 0, nullptr) == 0) {
                ++polls;
            }
        },
        [&] { device().beep(300); },
        [&] {
            const std::string name = reader2nd().getHeadFileName();
            ++names;
            if (!name.empty() && name != kIdentityPhotoName) {
                ++tornNames;
                std::lock_guard<std::mutex> hold(seenMutex);
                if (unexpected.size() < 5) unexpected.push_back(name);
            }
        },
    });
    EXPECT_GT(identityReads.load(), 0);
    EXPECT_GT(polls.load(), 0);
    EXPECT_GT(names.load(), 0);
    EXPECT_EQ(tornNames.load(), 0) << (unexpected.empty() ? "" : unexpected[0]);
    // Each vendor call was whole: every trace line is one complete call.
    for (const std::string& line : workspace.trace()) {
        EXPECT_EQ(line.rfind("VRN_", 0), 0u) << line;
    }
}

// The log of four threads that read, poll, beep and write at once, at its
// most detailed level: every line of the file, and of the previous one when
// it filled, is whole.
TEST_F(ThreadTest, FourThreadsWriteOnlyWholeLogLines) {
    workspace.writeConfig("[log]\nlevel=3\n");
    ASSERT_TRUE(initializeAndClear());
    std::uint8_t block[16] = {};
    runTogether({
        [&] {
            std::vector<std::string> fields;
            reader2nd().readCard(fields, HW_CARD_ID_2ND, false, 0);
        },
        [&] {
            std::string number;
            ic().read(number, kAskForNumber, false, nullptr, nullptr, 0, nullptr);
        },
        [&] { device().beep(300); },
        [&] {
            std::string unused;
            ic().write(0, unused, 4, false, nullptr, block, 16, nullptr);
        },
    });
    device().terminate();

    std::set<unsigned long> threads;
    for (const char* file : {vorn::log::kFileName, vorn::log::kPreviousFileName}) {
        for (const LogLine& line : logLines(workspace.deviceDirectory() / file)) {
            threads.insert(line.thread);
        }
    }
    // The four workers, and this thread's initialisation and termination.
    EXPECT_EQ(threads.size(), 5u);
}

// The reader is busy with its own call while a listener or a box calls back
// into it on the same thread: the call goes on instead of waiting for
// itself.
TEST_F(ThreadTest, CallbacksIntoTheReaderOnTheSameThreadGoOn) {
    std::vector<std::string> namesSeen;
    const int listener = CEventManager::Instance()->subscribe([&](int event, std::intptr_t, void*) {
        if (event != 1002) return;
        device().beep(100);
        namesSeen.push_back(reader2nd().getHeadFileName());
    });
    host_seam::setMessageBoxDisplay([&](const std::string&, unsigned int, unsigned int) {
        device().beep(100);
        namesSeen.push_back(reader2nd().getHeadFileName());
        return 1;
    });
    std::vector<std::string> fields;
    EXPECT_TRUE(reader2nd().readCard(fields, HW_CARD_ID_2ND, true, 0));
    workspace.writeScenario("port = 1001\n");
    EXPECT_FALSE(reader2nd().readCard(fields, HW_CARD_ID_2ND, true, 0));
    CEventManager::Instance()->unsubscribe(listener);
    EXPECT_EQ(namesSeen, (std::vector<std::string>{kIdentityPhotoName, ""}));
}

}  // namespace
}  // namespace vorn_test

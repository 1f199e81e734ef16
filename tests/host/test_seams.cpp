// The journal and the reset of the host stand-in (host/seams.h).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "host/hardware.h"
#include "host/seams.h"
#include "host/services.h"
#include "host/translation.h"

// Checks the journal and the reset that the other host tests depend on: notes and host calls share
// one sequence, readers get a copy, and a reset puts settings, translations, port claims and event
// subscribers back to their start. There is no fixture here, so each test calls resetHost() itself
// and must leave a clean host behind.
TEST(Seams, NoteAndClear) {
    host_seam::resetHost();
    host_seam::note("step one");
    CHardwareMgr::Instance()->setComUsed(2, true);
    host_seam::note("step two");
    EXPECT_EQ(host_seam::journal().calls,
              (std::vector<std::string>{"step one", "setComUsed(2,1)", "step two"}));
    host_seam::clearJournal();
    const host_seam::Journal journal = host_seam::journal();
    EXPECT_TRUE(journal.calls.empty());
    EXPECT_TRUE(journal.portCalls.empty());
    host_seam::resetHost();
}

TEST(Seams, JournalIsACopy) {
    host_seam::resetHost();
    host_seam::note("a");
    host_seam::Journal copy = host_seam::journal();
    copy.calls.push_back("b");
    // The entry pushed into the copy must not reach the host's own journal, which still holds only
    // "a".
    EXPECT_EQ(host_seam::journal().calls.size(), 1u);
    host_seam::resetHost();
}

TEST(Seams, ResetRestoresAFreshHost) {
    // Each piece of state is first moved off its starting value, so the checks after the reset
    // cannot pass by accident.
    g_systemLanguageCode = 1252;
    g_enableTranslate = 1;
    setTranslation("k", 1, "translated");
    CHardwareMgr::Instance()->setComUsed(4, true);
    CHardwareMgr::Instance()->setUsbUsed(4, true);
    int calls = 0;
    // The subscriber refers to the local counter, so it must be gone before this test returns.
    CEventManager::Instance()->subscribe([&](int, std::intptr_t, void*) { ++calls; });
    host_seam::note("something");

    host_seam::resetHost();
    EXPECT_TRUE(host_seam::journal().calls.empty());
    EXPECT_EQ(g_systemLanguageCode, 936);
    EXPECT_EQ(g_enableTranslate, 0);
    // With the translation forgotten, the text passed in comes back unchanged.
    EXPECT_EQ(translateCode("k", 1, "text"), "text");
    EXPECT_FALSE(CHardwareMgr::Instance()->isComUsed(4));
    EXPECT_FALSE(CHardwareMgr::Instance()->isUsbUsed(4));
    CEventManager::Instance()->notify(1, 0, nullptr);
    EXPECT_EQ(calls, 0);
    // The port queries above were journaled again after the first reset, so a second one clears
    // them.
    host_seam::resetHost();
}

TEST(Seams, ConcurrentCallsAreAllJournaled) {
    host_seam::resetHost();
    constexpr int kThreads = 4;
    constexpr int kCalls = 250;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kCalls; ++i) {
                // Each thread has its own port range, 0 to 249, 1000 to 1249 and so on, so no two
                // threads claim the same port.
                CHardwareMgr::Instance()->setComUsed(t * 1000 + i, true);
                host_seam::note("n");
            }
        });
    }
    // All threads must have finished before the journal is copied, or the counts would be short.
    for (std::thread& thread : threads) thread.join();
    const host_seam::Journal journal = host_seam::journal();
    // 4 threads * 250 rounds * 2 entries = 2000 calls. Notes are not port calls, so portCalls
    // holds half as many.
    EXPECT_EQ(journal.calls.size(), static_cast<std::size_t>(kThreads * kCalls * 2));
    EXPECT_EQ(journal.portCalls.size(), static_cast<std::size_t>(kThreads * kCalls));
    EXPECT_TRUE(CHardwareMgr::Instance()->isComUsed(3 * 1000 + 249));
    host_seam::resetHost();
}

// The reader used by several host threads at once, as hosts do: a worker
// reads while the window thread beeps and asks for the photo name, and an
// event listener hands work to the window thread and waits for it. Run by
// every preset, and by the ThreadSanitizer preset, which must report nothing.
//
// The simulated reader keeps each call inside it for call_ms and marks a
// call that begins while another is inside, so a missing lock shows as a
// marked trace line. Waits for another thread are bounded: a regression
// fails the case instead of hanging the suite.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "hardware_vorn/diagnostics/plugin_log.h"
#include "host/services.h"
#include "log_lines.h"
#include "platform/tooling.h"
#include "plugin_fixture.h"

namespace vorn_test {
namespace {

constexpr auto kStressTime = std::chrono::seconds(3);
// Far longer than any operation here takes; only a thread that waits for
// the reader lock held by the waiting thread reaches it.
constexpr auto kBound = std::chrono::seconds(10);
constexpr int kBlock = 4;
constexpr const char* kSlowCalls = "call_ms = 1\n";
constexpr const char* kEventsOff = "[common]\nnotify_2nd_read_event=0\n";
constexpr const char* kIdentityRead = "VRN_ReadMefire(255) = 1";
constexpr const char* kFailureBeep = "VRN_Beep2(5) = 1";  // beep(500)

// The operations the threads make, each true when it did what it should.
struct ReaderCalls {
    IHardware& device;
    ItfCardReaderIC& ic;
    ItfCardReader2nd& reader2nd;

    bool readIdentityCard() const {
        std::vector<std::string> fields;
        return reader2nd.readCard(fields, HW_CARD_ID_2ND, false, 0);
    }
    bool poll() const {
        std::string number;
        return ic.read(number, kAskForNumber, false, nullptr, nullptr, 0, nullptr) == 0;
    }
    bool writeBlock() const {
        std::uint8_t data[16] = {1, 2, 3};
        std::string unused;
        return ic.write(0, unused, kBlock, false, nullptr, data, sizeof data, nullptr) == 0;
    }
    bool failureBeep() const { return device.beep(500) == 0; }
};

class ThreadTest : public PluginTest {
  protected:
    using PluginTest::PluginTest;
    void SetUp() override {
        start("", std::string("em_card = 7\n") + kIdentityScenario + kSlowCalls);
    }

    ReaderCalls calls() { return ReaderCalls{device(), ic(), reader2nd()}; }

    void expectNoOverlappingCall() {
        const std::vector<std::string> overlaps = workspace.overlappingCalls();
        EXPECT_TRUE(overlaps.empty())
            << overlaps.size() << " overlapping calls, the first " << overlaps.front();
    }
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

// Runs work on a thread of its own, as a host's window thread would, and
// waits for it at most kBound. The futures outlive the wait, so a thread
// still blocked when the wait gives up is joined later, not here.
class WindowThread {
  public:
    bool runAndWait(std::function<void()> work) {
        pending_.push_back(std::async(std::launch::async, std::move(work)));
        return pending_.back().wait_for(kBound) == std::future_status::ready;
    }

  private:
    std::vector<std::future<void>> pending_;
};

// The first event 1002 on the test's own thread; the reads that the handed
// work makes raise more, on other threads.
class FirstEventOnThisThread {
  public:
    explicit FirstEventOnThisThread(std::function<void()> onEvent)
        : id_(CEventManager::Instance()->subscribe(
              [this, onEvent = std::move(onEvent)](int event, std::intptr_t, void*) {
                  if (event != 1002 || std::this_thread::get_id() != thread_ || seen_) return;
                  seen_ = true;
                  onEvent();
              })) {}
    ~FirstEventOnThisThread() { CEventManager::Instance()->unsubscribe(id_); }
    bool seen() const { return seen_; }

  private:
    const std::thread::id thread_ = std::this_thread::get_id();
    bool seen_ = false;
    int id_;
};

TEST_F(ThreadTest, ReadsPollsWritesBeepsAndPhotoNamesFromFiveThreads) {
    std::atomic<long> identityReads{0}, polls{0}, writes{0}, names{0}, tornNames{0};
    std::mutex seenMutex;
    std::vector<std::string> unexpected;
    const ReaderCalls reader = calls();
    runTogether({
        [&] {
            if (reader.readIdentityCard()) ++identityReads;
        },
        [&] {
            if (reader.poll()) ++polls;
        },
        [&] {
            if (reader.writeBlock()) ++writes;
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
    EXPECT_GT(writes.load(), 0);
    EXPECT_GT(names.load(), 0);
    EXPECT_EQ(tornNames.load(), 0) << (unexpected.empty() ? "" : unexpected[0]);
    expectNoOverlappingCall();
}

// The log of four threads that read, poll, beep and write at once, at its
// most detailed level: every line of the file, and of the previous one when
// it filled, is whole.
TEST_F(ThreadTest, FourThreadsWriteOnlyWholeLogLines) {
    workspace.writeConfig("[log]\nlevel=3\n");
    ASSERT_TRUE(initializeAndClear());
    const ReaderCalls reader = calls();
    runTogether({
        [&] { reader.readIdentityCard(); },
        [&] { reader.poll(); },
        [&] { device().beep(300); },
        [&] { reader.writeBlock(); },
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
    expectNoOverlappingCall();
}

// A listener hands each operation to another thread and waits for it, as
// SendMessage to a window thread does. The read that raised the event must
// not hold the reader meanwhile.
struct ReaderOperation {
    const char* name;
    bool (ReaderCalls::*run)() const;
};

void PrintTo(const ReaderOperation& c, std::ostream* out) { *out << c.name; }

const ReaderOperation kHandedOperations[] = {
    {"Beep", &ReaderCalls::failureBeep},
    {"Read", &ReaderCalls::poll},
    {"ReadCard", &ReaderCalls::readIdentityCard},
    {"Write", &ReaderCalls::writeBlock},
};

class HandedOperationTest : public ThreadTest,
                            public ::testing::WithParamInterface<ReaderOperation> {};

TEST_P(HandedOperationTest, FinishesWhileTheListenerWaitsForIt) {
    const ReaderCalls reader = calls();
    WindowThread window;
    std::atomic<bool> succeeded{false};
    bool finished = false;
    FirstEventOnThisThread listener(
        [&] { finished = window.runAndWait([&] { succeeded = (reader.*GetParam().run)(); }); });
    EXPECT_TRUE(reader.readIdentityCard());
    ASSERT_TRUE(listener.seen());
    EXPECT_TRUE(finished) << "still waiting for the reader after the bound";
    EXPECT_TRUE(succeeded.load());
    expectNoOverlappingCall();
}

INSTANTIATE_TEST_SUITE_P(Operations, HandedOperationTest, ::testing::ValuesIn(kHandedOperations),
                         [](const auto& info) { return std::string(info.param.name); });

// A box that a call inside a listener raises waits for the person at the
// counter; meanwhile another thread's beep goes on.
TEST_F(ThreadTest, BoxRaisedInsideAListenerDoesNotHoldUpAnotherThreadsBeep) {
    WindowThread window;
    const ReaderCalls reader = calls();
    bool beepFinished = false;
    host_seam::setMessageBoxDisplay([&](const std::string&, unsigned int, unsigned int) {
        beepFinished = window.runAndWait([&] { reader.failureBeep(); });
        return 1;
    });
    FirstEventOnThisThread listener([&] {
        std::vector<std::string> fields;
        EXPECT_FALSE(reader.reader2nd.readCard(fields, HW_CARD_CPU, true, 0));
    });
    EXPECT_TRUE(reader.readIdentityCard());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_TRUE(beepFinished) << "the beep waited for the box";
    EXPECT_EQ(linesStartingWith(workspace.trace(), kFailureBeep).size(), 1u);
}

// With the reader lock released around the event, the read still makes its
// steps in order: RestTimeOK, the event, RestTime, the reset.
const ReaderOperation kIdentityReads[] = {
    {"ReadCard", &ReaderCalls::readIdentityCard},
    {"Read", &ReaderCalls::poll},
};

class EventStepTest : public ThreadTest, public ::testing::WithParamInterface<ReaderOperation> {
  protected:
    void SetUp() override {
        start("[Config]\nHaveEM=0\nHaveMefire=0\nRestTimeOK=30\nRestTime=5\nAwaysReset=1\n",
              kIdentityScenario);
    }
};

TEST_P(EventStepTest, EventComesAfterRestTimeOkAndBeforeRestTimeAndTheReset) {
    std::vector<std::uint32_t> pausesAtEvent;
    std::vector<std::string> traceAtEvent;
    FirstEventOnThisThread listener([&] {
        pausesAtEvent = sleeps.sleeps;
        traceAtEvent = workspace.trace();
    });
    EXPECT_TRUE((calls().*GetParam().run)());
    ASSERT_TRUE(listener.seen());
    EXPECT_EQ(pausesAtEvent, (std::vector<std::uint32_t>{30}));
    EXPECT_EQ(sleeps.sleeps, (std::vector<std::uint32_t>{30, 5}));
    EXPECT_EQ(linesStartingWith(traceAtEvent, "VRN_GT_Reset").size(), 0u);
    EXPECT_EQ(workspace.trace().back(), "VRN_GT_Reset() = 1");
}

INSTANTIATE_TEST_SUITE_P(Reads, EventStepTest, ::testing::ValuesIn(kIdentityReads),
                         [](const auto& info) { return std::string(info.param.name); });

// Turn order, read from the trace: while this thread reads back to back, a
// beep that another thread asks for during a read reaches the reader after
// at most one more read. A plain mutex lets the reading thread take the
// lock again first at the end of some reads, so the case asks in several
// rounds.
class TurnOrderTest : public ThreadTest {
  protected:
    static constexpr int kRounds = 10;
    static constexpr int kReadsPerRound = 3;  // the beep is asked for during the last
    static constexpr int kReads = kRounds * kReadsPerRound + 2;

    // A read then lasts two calls of 5 ms, time enough for the asking
    // thread to get in line.
    void SetUp() override { start(kEventsOff, std::string(kIdentityScenario) + "call_ms = 5\n"); }
    void TearDown() override { platform::setSleepHandler(nullptr); }
};

TEST_F(TurnOrderTest, BeepAskedForDuringAReadComesAfterAtMostOneMoreRead) {
    std::mutex mutex;
    std::condition_variable changed;
    int askRound = 0;    // the round the reading thread has reached
    int askedRound = 0;  // the round the beeping thread is asking in
    const std::thread::id reading = std::this_thread::get_id();
    int readerPauses = 0;
    // The read's pauses run under the reader lock: at RestTimeOK of every
    // third read the other thread asks, and the read goes on once it has.
    platform::setSleepHandler([&](std::uint32_t) {
        if (std::this_thread::get_id() != reading) return;
        if (++readerPauses % (2 * kReadsPerRound) != 2 * kReadsPerRound - 1) return;
        std::unique_lock<std::mutex> hold(mutex);
        if (askRound == kRounds) return;
        const int round = ++askRound;
        changed.notify_all();
        changed.wait_for(hold, kBound, [&] { return askedRound == round; });
    });
    const ReaderCalls reader = calls();
    std::thread beeper([&] {
        for (int round = 1; round <= kRounds; ++round) {
            {
                std::unique_lock<std::mutex> hold(mutex);
                if (!changed.wait_for(hold, kBound, [&] { return askRound >= round; })) return;
                askedRound = round;
                changed.notify_all();
            }
            reader.failureBeep();
        }
    });
    for (int i = 0; i < kReads; ++i) EXPECT_TRUE(reader.readIdentityCard());
    beeper.join();

    const std::vector<std::string> trace = workspace.trace();
    int round = 0;
    for (auto line = trace.begin(); line != trace.end(); ++line) {
        if (*line != kFailureBeep) continue;
        ++round;
        EXPECT_LE(std::count(trace.begin(), line, kIdentityRead), round * kReadsPerRound + 1)
            << "the beep of round " << round;
    }
    EXPECT_EQ(round, kRounds);
    expectNoOverlappingCall();
}

// Two host threads initialise and terminate the reader at once. The host's
// device base takes them one at a time, so its initialised flag and the
// reader's port agree at the end.
TEST_F(ThreadTest, InitialiseAndTerminateFromTwoThreads) {
    constexpr int kRounds = 25;
    std::thread terminator([this] {
        for (int i = 0; i < kRounds; ++i) device().terminate();
    });
    for (int i = 0; i < kRounds; ++i) device().initialize();
    terminator.join();

    const std::vector<std::string> trace = workspace.trace();
    const auto lastOpenOrClose = std::find_if(trace.rbegin(), trace.rend(), [](const auto& line) {
        return line.rfind("VRN_Init(1001,", 0) == 0 || line.rfind("VRN_Close(", 0) == 0;
    });
    ASSERT_NE(lastOpenOrClose, trace.rend());
    const bool portOpen = lastOpenOrClose->rfind("VRN_Init(1001,", 0) == 0 &&
                          lastOpenOrClose->substr(lastOpenOrClose->size() - 4) == " = 1";
    EXPECT_EQ(device().isInitialized(), portOpen) << *lastOpenOrClose;
    expectNoOverlappingCall();
}

// A listener or a box calls back into the reader on the same thread, in the
// middle of the read that raised it: the call goes on instead of waiting for
// the read.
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

// A listener asks for the photo name after another thread has read a number
// card, which empties the name: inside its own read's event it still gets
// that read's photo. The other thread, and this one after the event, get
// the latest.
TEST_F(ThreadTest, ListenerGetsItsOwnReadsPhotoNameWhateverAnotherThreadReadMeanwhile) {
    WindowThread other;
    std::string otherSaw = "unasked";
    std::string listenerSaw = "unasked";
    bool finished = false;
    FirstEventOnThisThread listener([&] {
        finished = other.runAndWait([&] {
            std::vector<std::string> fields;
            EXPECT_TRUE(reader2nd().readCard(fields, HW_CARD_EM, false, 0));
            otherSaw = reader2nd().getHeadFileName();
        });
        listenerSaw = reader2nd().getHeadFileName();
    });
    EXPECT_TRUE(calls().readIdentityCard());
    ASSERT_TRUE(listener.seen());
    ASSERT_TRUE(finished) << "the other thread's read waited for the listener";
    EXPECT_EQ(listenerSaw, kIdentityPhotoName);
    EXPECT_EQ(otherSaw, "");
    EXPECT_EQ(reader2nd().getHeadFileName(), "");
}

// A listener of a thread's own read reads again on that thread. From then
// on, inside the event, the thread sees the name as that nested read left
// it, even after another thread has read a card of its own; so does the
// listener of the nested identity read's own event, and the outer listener
// after a read inside that one.
constexpr const char* kOtherThreadsNumber = "110105200001011234";
constexpr const char* kNestedNumber = "440300199912319876";

std::string identityCardNumbered(const std::string& number) {
    return std::string(kIdentityScenario) + "id.number = " + number + "\n";
}

struct CardRead {
    HW_CARD_TYPE type;
    std::string cards;  // on the reader for this read
};

const CardRead kEmCardFound{HW_CARD_EM, kEmCardScenario};
const CardRead kIdentityReadFailed{HW_CARD_ID_2ND, ""};
const CardRead kAnotherIdentityCard{HW_CARD_ID_2ND, identityCardNumbered(kNestedNumber)};

struct NestedRead {
    const char* name;
    // The read that the listener at each depth makes, outermost first.
    std::vector<CardRead> reads;
    // Asked at the end of each listener, innermost first.
    std::vector<std::string> namesSeen;
};

const NestedRead kNestedReads[] = {
    {"EmCardFound", {kEmCardFound}, {""}},
    {"IdentityReadFailed", {kIdentityReadFailed}, {""}},
    {"AnotherIdentityCard",
     {kAnotherIdentityCard},
     {photoNameWith(kNestedNumber), photoNameWith(kNestedNumber)}},
    {"EmCardInsideTheNestedEvent", {kAnotherIdentityCard, kEmCardFound}, {"", ""}},
};

void PrintTo(const NestedRead& read, std::ostream* out) { *out << read.name; }

class NestedReadTest : public ThreadTest, public ::testing::WithParamInterface<NestedRead> {};

TEST_P(NestedReadTest, ListenerSeesTheNameItsOwnNestedReadLeft) {
    const NestedRead& nested = GetParam();
    const std::thread::id thread = std::this_thread::get_id();
    WindowThread other;
    const auto otherThreadReads = [&] {
        workspace.writeScenario(identityCardNumbered(kOtherThreadsNumber));
        EXPECT_TRUE(calls().readIdentityCard());
    };
    std::size_t depth = 0;
    std::vector<std::string> namesSeen;
    const int listener = CEventManager::Instance()->subscribe([&](int event, std::intptr_t, void*) {
        if (event != 1002 || std::this_thread::get_id() != thread) return;
        if (depth < nested.reads.size()) {
            const CardRead& read = nested.reads[depth];
            ++depth;
            workspace.writeScenario(read.cards);
            std::vector<std::string> fields;
            reader2nd().readCard(fields, read.type, false, 0);
        }
        EXPECT_TRUE(other.runAndWait(otherThreadReads)) << "the other thread's read waited";
        namesSeen.push_back(reader2nd().getHeadFileName());
    });
    EXPECT_TRUE(calls().readIdentityCard());
    CEventManager::Instance()->unsubscribe(listener);
    EXPECT_EQ(namesSeen, nested.namesSeen);
    EXPECT_EQ(reader2nd().getHeadFileName(), photoNameWith(kOtherThreadsNumber));
}

INSTANTIATE_TEST_SUITE_P(Reads, NestedReadTest, ::testing::ValuesIn(kNestedReads),
                         [](const auto& info) { return std::string(info.param.name); });

// A device folder whose name carries control bytes, where the system allows
// one: the log must write them escaped.
std::string folderWithControlBytes() {
    const std::string name = "VORN\x1b[2J\x01";
    std::error_code refused;
    const std::filesystem::path probe = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directory(probe, refused);
    if (refused) return "VORN";
    std::filesystem::remove(probe, refused);
    return name;
}

// An identity read with AwaysReset=1 makes its own beep, a nested hold of
// the reader lock, before its pauses and the reset; meanwhile another
// thread writes blocks without a break. The inner release must give up
// nothing: the rest of the read is still its turn, and the read's log lines
// stay in memory until the whole read is done.
class NestedReleaseTest : public ThreadTest {
  protected:
    static constexpr int kReads = 20;

    NestedReleaseTest() : ThreadTest(folderWithControlBytes()) {}
    void SetUp() override {
        start(
            "[Config]\nAwaysReset=1\nRestTime=5\n[common]\nnotify_2nd_read_event=0\n[log]\n"
            "level=3\n",
            std::string(kIdentityScenario) + "call_ms = 2\n");
    }
    void TearDown() override { platform::setSleepHandler(nullptr); }

    std::filesystem::path logFile() const {
        return workspace.deviceDirectory() / vorn::log::kFileName;
    }
    // The identity reads whose lines are in the log's file.
    long identityReadsLogged() const {
        long reads = 0;
        for (const std::string& line : rawLogLines(logFile())) {
            reads += line.find(" card-found kind=\"identity\"") != std::string::npos;
        }
        return reads;
    }
};

TEST_F(NestedReleaseTest, TheRestOfAReadAfterItsBeepIsStillItsTurn) {
    const std::thread::id reading = std::this_thread::get_id();
    int readsDone = 0;
    std::vector<long> loggedAtPauses;  // during read k, reads logged then
    std::vector<int> doneAtPauses;
    // The read's pauses come after its beep: they give the writing thread
    // time to come in, should the beep's release have let it.
    platform::setSleepHandler([&](std::uint32_t) {
        if (std::this_thread::get_id() != reading) return;
        loggedAtPauses.push_back(identityReadsLogged());
        doneAtPauses.push_back(readsDone);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    });
    const ReaderCalls reader = calls();
    std::atomic<bool> stop{false};
    std::atomic<long> writes{0};
    std::thread writer([&] {
        while (!stop.load()) writes += reader.writeBlock();
    });
    for (; readsDone < kReads; ++readsDone) EXPECT_TRUE(reader.readIdentityCard());
    stop = true;
    writer.join();
    device().terminate();

    EXPECT_GT(writes.load(), 0);
    // From each read's first call to its reset, only its own beep.
    const std::vector<std::string> trace = workspace.trace();
    bool inRead = false;
    int reads = 0;
    for (const std::string& line : trace) {
        if (line == kIdentityRead) {
            inRead = true;
            ++reads;
        } else if (line.rfind("VRN_GT_Reset(", 0) == 0) {
            inRead = false;
        } else if (inRead) {
            EXPECT_EQ(line.rfind("VRN_Beep2(", 0), 0u) << "inside read " << reads << ": " << line;
        }
    }
    EXPECT_EQ(reads, kReads);
    // The log's file, written only once a read has let the lock go, holds at
    // a read's pause the lines of the reads before it alone.
    ASSERT_FALSE(loggedAtPauses.empty());
    EXPECT_EQ(loggedAtPauses, std::vector<long>(doneAtPauses.begin(), doneAtPauses.end()));
    // Every line whole: the device folder's control bytes written escaped.
    const std::vector<LogLine> lines = logLines(logFile());
    EXPECT_EQ(identityReadsLogged(), kReads);
    if (workspace.folder() != "VORN") {
        EXPECT_NE(readFile(logFile()).find("\\x1B[2J\\x01"), std::string::npos);
    }
    expectNoOverlappingCall();
}

}  // namespace
}  // namespace vorn_test

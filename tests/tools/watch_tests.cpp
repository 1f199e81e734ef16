// Watching for cards (--watch) and interrupts, end to end. An interrupt is
// SIGINT raised during one of the program's pauses, as Ctrl-C raises it.
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include "host_program_fixture.h"
#include "platform/serial_ports.h"
#include "sample_cards.h"
#include "system_serial_port.h"
#include "tools/vorn_host/host/reader_presence.h"
#include "tools/vorn_host/output/labels.h"

namespace vorn_test {
namespace {

constexpr std::uint32_t kInterval = 40;
const std::vector<std::string> kWatchPoll = {"poll", "--watch", "--interval", "40"};

// A watch line's local time: ISO 8601 with milliseconds and its offset from
// UTC.
const std::regex kLocalTime(
    R"((\d{4})-(\d\d)-(\d\d)T(\d\d):(\d\d):(\d\d)\.\d{3}([+-])(\d\d):(\d\d))");

// The moment a stamp names, as seconds since 1970 in UTC; -1 when it is not
// one.
long long stampedMoment(const std::string& stamp) {
    std::smatch m;
    if (!std::regex_match(stamp, m, kLocalTime)) return -1;
    auto number = [&m](int i) { return std::stoll(m[i].str()); };
    // Days since 1970 of the civil date (proleptic Gregorian).
    const long long y = number(1) - (number(2) <= 2 ? 1 : 0);
    const long long era = y / 400;
    const long long yoe = y - era * 400;
    const long long mp = (number(2) + 9) % 12;
    const long long doy = (153 * mp + 2) / 5 + number(3) - 1;
    const long long days = era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
    const long long offset = (m[7] == "-" ? -1 : 1) * (number(8) * 3600 + number(9) * 60);
    return days * 86400 + number(4) * 3600 + number(5) * 60 + number(6) - offset;
}

// The time stamp that opens a watch line, taken off; false when there is none.
bool takeStamp(std::string& line) {
    const std::size_t space = line.find(' ');
    if (space == std::string::npos || stampedMoment(line.substr(0, space)) < 0) return false;
    line.erase(0, space + 1);
    return true;
}

void expectNow(const Json& line) {
    const long long moment = stampedMoment(line.value("time", ""));
    EXPECT_LE(std::llabs(moment - static_cast<long long>(std::time(nullptr))), 60) << line.dump();
}

using WatchTest = HostProgramTest;

// The card is on the reader for the EM lookups of the second and third
// polls only (lookups 4 and 5; an empty poll makes three).
TEST_F(WatchTest, PollShowsACardOnceWhenItArrivesAndOnceWhenItIsTakenAway) {
    useCards(kEmCard + "cards_from_lookup = 4\ncards_until_lookup = 5\n");
    interruptAtPause(kInterval, 5);
    const std::vector<Json> lines = runJsonLines(kWatchPoll, kExitInterrupted);

    ASSERT_EQ(lines.size(), 3u) << last.out;
    for (const Json& line : lines) expectNow(line);
    EXPECT_EQ(lines[0]["watch"], "arrived");
    EXPECT_EQ(lines[0]["command"], "poll");
    EXPECT_EQ(lines[0]["ok"], true);
    EXPECT_EQ(lines[0]["number"], kEmNumber);
    EXPECT_EQ(lines[0]["attempts"], 2);
    EXPECT_EQ(lines[1]["watch"], "left");
    EXPECT_EQ(lines[1]["number"], kEmNumber);
    EXPECT_EQ(lines[2]["watch"], "ended");
    EXPECT_EQ(lines[2]["interrupted"], true);
    EXPECT_EQ(lines[2]["cards"], 1);
    EXPECT_TRUE(lines[2]["messages"].empty());
    // Five polls, then the port is closed.
    EXPECT_EQ(countLines(workspace.trace(), "VRN_LookupCard(2)"), 5);
    EXPECT_EQ(workspace.trace().back(), "VRN_Close(1001) = 1");
}

TEST_F(WatchTest, ACardReplacedByAnotherLeavesAndTheOtherArrives) {
    atPause(kInterval, [this](int n) {
        if (n == 1) useCards(kEmCard);
        if (n == 2) useCards(kMifareCard);
        if (n == 3) std::raise(SIGINT);
    });
    const std::vector<Json> lines = runJsonLines(kWatchPoll, kExitInterrupted);
    ASSERT_EQ(lines.size(), 4u) << last.out;
    EXPECT_EQ(lines[0]["watch"], "arrived");
    EXPECT_EQ(lines[0]["number"], kEmNumber);
    EXPECT_EQ(lines[1]["watch"], "left");
    EXPECT_EQ(lines[1]["number"], kEmNumber);
    EXPECT_EQ(lines[2]["watch"], "arrived");
    EXPECT_EQ(lines[2]["number"], kMifareNumber);
    EXPECT_EQ(lines[3]["cards"], 2);
}

// The reader keeps the identity card's photo name after a number card's
// read, so the number card that replaces it must not take that photo.
TEST_F(WatchTest, ANumberCardRightAfterAnIdentityCardIsANumberCard) {
    atPause(kInterval, [this](int n) {
        if (n == 1) useCards(kIdentityScenario);
        if (n == 2) useCards(kEmCard);
        if (n == 3) std::raise(SIGINT);
    });
    const std::vector<Json> lines = runJsonLines(kWatchPoll, kExitInterrupted);
    ASSERT_EQ(lines.size(), 4u) << last.out;
    EXPECT_EQ(lines[0]["answered_by"], "identity card");
    EXPECT_EQ(lines[0]["photo_exists"], true);
    EXPECT_EQ(lines[1]["watch"], "left");
    EXPECT_EQ(lines[2]["watch"], "arrived");
    EXPECT_EQ(lines[2]["number"], kEmNumber);
    EXPECT_EQ(lines[2]["answered_by"], "number card");
    EXPECT_EQ(lines[2]["photo"], "");
    EXPECT_EQ(lines[2]["photo_problem"], "");
}

// For people: the identity card in full once, its event once, no message
// box for the tries that found nothing.
TEST_F(WatchTest, TypedReadForPeopleShowsTheCardOnceAndNoBoxes) {
    atPause(kInterval, [this](int n) {
        if (n == 1) useCards(kIdentityScenario);
        if (n == 3) useCards("");
        if (n == 5) std::raise(SIGINT);
    });
    last = run({"read", "--type", "id", "--watch", "--interval", "40"});
    EXPECT_EQ(last.status, kExitInterrupted);
    // Each line of a card coming or going, and the closing one, opens with
    // the time.
    std::string unstamped;
    std::istringstream lines(last.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("read identity card: ") != std::string::npos) {
            EXPECT_TRUE(takeStamp(line)) << line;
        }
        unstamped += line + "\n";
    }
    last.out = unstamped;
    const std::string arrived = "read identity card: card read\ncard number: 11010519491231002X\n";
    EXPECT_EQ(last.out.find(arrived), 0u) << last.out;
    EXPECT_EQ(last.out.find(arrived, 1), std::string::npos) << last.out;
    EXPECT_EQ(last.out.find("event 1002: "), last.out.rfind("event 1002: ")) << last.out;
    EXPECT_TRUE(contains(last.out,
                         "read identity card: card 11010519491231002X taken away\n"
                         "read identity card: watch ended, 1 card seen, interrupted\n"))
        << last.out;
    EXPECT_FALSE(contains(last.err, "message")) << last.err;
    EXPECT_EQ(workspace.trace().back(), "VRN_Close(1001) = 1");
}

TEST_F(WatchTest, InterruptDuringRepeatClosesThePortAndSaysSo) {
    interruptAtPause(kInterval, 2);
    const Json poll = runJson({"poll", "--repeat", "10", "--interval", "40"}, kExitInterrupted);
    EXPECT_EQ(poll["ok"], false);
    EXPECT_EQ(poll["attempts"], 2);
    EXPECT_EQ(poll["interrupted"], true);
    EXPECT_EQ(workspace.trace().back(), "VRN_Close(1001) = 1");

    interruptAtPause(kInterval, 1);
    last = run({"read", "--type", "em", "--quiet", "--repeat", "3", "--interval", "40"});
    EXPECT_EQ(last.status, kExitInterrupted);
    EXPECT_EQ(last.out, "read EM card: no card (1 try), interrupted\n");
}

// --- a lost reader -----------------------------------------------------------

using vorn_host::PresenceStep;

struct PresenceCase {
    const char* name;
    int port;
    // The list's answers in turn: the first when the watch starts, then one
    // per step while it is asked.
    std::vector<std::optional<bool>> listed;
    std::vector<PresenceStep> steps;
    int asked;
};

void PrintTo(const PresenceCase& c, std::ostream* os) { *os << c.name; }

class ReaderPresenceTest : public ::testing::TestWithParam<PresenceCase> {};

TEST_P(ReaderPresenceTest, FollowsTheReadersPortInTheSystemsList) {
    const PresenceCase& c = GetParam();
    int asked = 0;
    vorn_host::ReaderPresence presence(c.port, [&](int port) -> std::optional<bool> {
        EXPECT_EQ(port, c.port);
        const std::size_t turn = static_cast<std::size_t>(asked++);
        if (turn < c.listed.size()) return c.listed[turn];
        ADD_FAILURE() << "asked more often than the case answers";
        return std::nullopt;
    });
    std::vector<PresenceStep> steps;
    for (std::size_t i = 0; i < c.steps.size(); ++i) steps.push_back(presence.step());
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(asked, c.asked);
}

constexpr std::optional<bool> kListed = true;
constexpr std::optional<bool> kGone = false;
constexpr std::optional<bool> kCannotTell = std::nullopt;
constexpr auto kLook = PresenceStep::Look;

INSTANTIATE_TEST_SUITE_P(
    Lists, ReaderPresenceTest,
    ::testing::Values(
        PresenceCase{
            "GoneAndBack",
            3,
            {kListed, kListed, kGone, kGone, kListed, kListed},
            {kLook, PresenceStep::Lost, PresenceStep::StillLost, PresenceStep::Back, kLook},
            6},
        // The edges of the COM ports, and the numbers just outside them.
        PresenceCase{"FirstComPortGoneAndBack",
                     1,
                     {kListed, kGone, kListed},
                     {PresenceStep::Lost, PresenceStep::Back},
                     3},
        PresenceCase{"LastComPortGoneAndBack",
                     16,
                     {kListed, kGone, kListed},
                     {PresenceStep::Lost, PresenceStep::Back},
                     3},
        PresenceCase{"PortZeroIsNeverAsked", 0, {}, {kLook, kLook}, 0},
        PresenceCase{"PortSeventeenIsNeverAsked", 17, {}, {kLook, kLook}, 0},
        // As today: nothing tells, so nothing is said.
        PresenceCase{"SystemCannotTell", 3, {kCannotTell}, {kLook, kLook, kLook}, 1},
        // The reader answers on a port its driver never listed: the list
        // knows nothing of it and must not call the reader lost.
        PresenceCase{"NotListedWhileTheReaderAnswers", 5, {kGone}, {kLook, kLook, kLook}, 1},
        // The maker's library's own numbers name no device of the system.
        PresenceCase{"UsbPortIsNeverAsked", 1001, {}, {kLook, kLook}, 0},
        PresenceCase{"ListUnreadableForAStepChangesNothing",
                     16,
                     {kListed, kCannotTell, kGone, kCannotTell, kListed},
                     {kLook, PresenceStep::Lost, PresenceStep::StillLost, PresenceStep::Back},
                     5}),
    [](const auto& info) { return std::string(info.param.name); });

// The list of serial ports that a watch asks: the test's own, or the
// system's (Windows), which the test changes as unplugging does.
struct ListCase {
    const char* name;
    bool system;
    int port;  // the test's own list: the reader's port; the system's picks one
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class ReaderLostTest : public WatchTest, public ::testing::WithParamInterface<ListCase> {
  protected:
    // false when the system's list cannot be used here.
    bool plugReaderIn() {
        if (GetParam().system) {
            system_ = std::make_unique<SystemSerialPort>(
                [](int n) { return platform::serialPortListed(n) == std::optional<bool>(false); });
            if (!system_->available() || system_->port() == 0) return false;
            port_ = system_->port();
        } else {
            port_ = GetParam().port;
            serialPortListed = [this](int n) { return std::optional<bool>(listed_.count(n) > 0); };
        }
        workspace.writeConfig("[Config]\nComPort=" + std::to_string(port_) +
                              "\n[port]\nfix=" + std::to_string(port_) + "\n");
        plug(true, kEmCard);
        return true;
    }

    // The port in the list or out of it, and the reader answering on it or
    // nowhere, as one adapter unplugged or plugged in.
    void plug(bool in, const std::string& cards) {
        if (system_) {
            in ? system_->plugIn() : system_->unplug();
        } else if (in) {
            listed_.insert(port_);
        } else {
            listed_.erase(port_);
        }
        workspace.writeScenario("port = " + std::to_string(in ? port_ : 0) + "\n" + cards);
    }

    std::string portName() const { return "COM" + std::to_string(port_); }

    int port_ = 3;

  private:
    std::set<int> listed_;
    std::unique_ptr<SystemSerialPort> system_;
};

// A card lies on the reader throughout: it leaves with the reader, and
// arrives again after the reader is back.
TEST_P(ReaderLostTest, LostAndBackInOrderWithNothingAskedOfTheLostReader) {
    if (!plugReaderIn()) GTEST_SKIP() << "no list of serial ports that this test may change";
    std::size_t callsWhenLost = 0;
    atPause(kInterval, [&](int n) {
        if (n == 1) {
            plug(false, kEmCard);
            callsWhenLost = workspace.trace().size();
        }
        if (n == 3) {
            EXPECT_EQ(workspace.trace().size(), callsWhenLost) << "the lost reader was called";
            plug(true, kEmCard);
        }
        if (n == 4) std::raise(SIGINT);
    });
    const std::vector<Json> lines = runJsonLines(kWatchPoll, kExitInterrupted);

    std::vector<std::string> watch;
    for (const Json& line : lines) {
        expectNow(line);
        watch.push_back(line.value("watch", ""));
    }
    ASSERT_EQ(watch, (std::vector<std::string>{"arrived", "left", "reader lost", "reader back",
                                               "arrived", "ended"}))
        << last.out;
    EXPECT_EQ(lines[1]["number"], kEmNumber);
    EXPECT_EQ(lines[2], Json({{"command", "poll"},
                              {"watch", "reader lost"},
                              {"time", lines[2]["time"]},
                              {"port", portName()}}));
    EXPECT_EQ(lines[3]["port"], portName());
    EXPECT_EQ(lines[4]["number"], kEmNumber);
    EXPECT_EQ(lines[5]["cards"], 2);
    // The stale port is closed and the reader opened afresh, before a poll.
    const std::vector<std::string> trace = workspace.trace();
    ASSERT_GT(trace.size(), callsWhenLost + 2);
    EXPECT_EQ(trace[callsWhenLost].rfind("VRN_Close(" + std::to_string(port_) + ")", 0), 0u)
        << trace[callsWhenLost];
    EXPECT_EQ(trace[callsWhenLost + 1].rfind("VRN_Init(" + std::to_string(port_) + ",", 0), 0u)
        << trace[callsWhenLost + 1];
}

INSTANTIATE_TEST_SUITE_P(Lists, ReaderLostTest,
                         ::testing::Values(ListCase{"KeptByTheTest", false, 3},
                                           ListCase{"KeptByTheTestOnCom1", false, 1},
                                           ListCase{"KeptByTheTestOnCom16", false, 16},
                                           ListCase{"TheSystems", true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// For people: a line each, in the watch's style, and the page says so while
// the reader is lost. An empty reader that comes back is no card; one that
// does not come up at once is brought up at a later try, with no second
// line.
TEST_F(WatchTest, ForPeopleTheLostReaderIsALineAndThePageSaysSo) {
    std::set<int> listed = {3};
    serialPortListed = [&listed](int n) { return std::optional<bool>(listed.count(n) > 0); };
    workspace.writeConfig("[Config]\nComPort=3\n[port]\nfix=3\n");
    workspace.writeScenario("port = 3\n");
    const std::filesystem::path page = std::filesystem::current_path() / "watch.html";
    std::string pageWhileLost;
    atPause(kInterval, [&](int n) {
        if (n == 1) {
            listed.clear();
            workspace.writeScenario("port = 0\n");
        }
        if (n == 2) pageWhileLost = readFile(page);
        if (n == 3) {
            listed.insert(3);
            // The start's Init counts: the first one after it fails.
            workspace.writeScenario("port = 3\ninit_failures = 3\n");
        }
        if (n == 5) std::raise(SIGINT);
    });
    last = run({"poll", "--watch", "--interval", "40", "--page", "watch.html"});
    EXPECT_EQ(last.status, kExitInterrupted) << last.err;

    std::string unstamped;
    std::istringstream lines(last.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("page: ", 0) == 0) continue;
        EXPECT_TRUE(takeStamp(line)) << line;
        unstamped += line + "\n";
    }
    EXPECT_EQ(unstamped,
              "poll: reader lost, COM3 is gone from the system's serial ports\n"
              "poll: reader back on COM3\n"
              "poll: watch ended, 0 cards seen, interrupted\n")
        << last.out;
    EXPECT_TRUE(contains(pageWhileLost, "reader lost: COM3")) << pageWhileLost;
    EXPECT_TRUE(contains(pageWhileLost, "id=\"port\">COM3<")) << pageWhileLost;
    // The plug-in's box for the try that did not come up; the next one polls.
    EXPECT_TRUE(contains(last.err, kOpenPortFailedText)) << last.err;
    const std::vector<std::string> trace = workspace.trace();
    const auto up = std::find(trace.rbegin(), trace.rend(), "VRN_Init(3,115200) = 1");
    ASSERT_NE(up, trace.rend());
    ASSERT_NE(up, trace.rbegin());
    EXPECT_EQ(std::prev(up)->rfind("VRN_LookupCard(", 0), 0u) << *std::prev(up);
}

// --- the time of a watch line ------------------------------------------------

void setTimeZone(const std::string& zone) {
#ifdef _WIN32
    _putenv_s("TZ", zone.c_str());
    _tzset();
#else
    if (zone.empty()) {
        unsetenv("TZ");
    } else {
        setenv("TZ", zone.c_str(), 1);
    }
    tzset();
#endif
}

struct ZoneCase {
    const char* name;
    const char* zone;  // POSIX form, which the C runtime takes on both systems
    std::time_t when;
    int milliseconds;
    const char* shown;
};

void PrintTo(const ZoneCase& c, std::ostream* os) { *os << c.name; }

class LocalTimeTest : public ::testing::TestWithParam<ZoneCase> {
  protected:
    LocalTimeTest() {
        const char* zone = std::getenv("TZ");
        previous_ = zone != nullptr ? zone : "";
    }
    ~LocalTimeTest() override { setTimeZone(previous_); }

  private:
    std::string previous_;
};

TEST_P(LocalTimeTest, ShowsTheLocalDateAndTimeWithTheOffset) {
    const ZoneCase& c = GetParam();
    setTimeZone(c.zone);
    EXPECT_EQ(vorn_host::localTimeText(c.when, c.milliseconds), c.shown);
    EXPECT_EQ(stampedMoment(c.shown), static_cast<long long>(c.when));
}

INSTANTIATE_TEST_SUITE_P(Zones, LocalTimeTest,
                         ::testing::Values(ZoneCase{"Utc", "UTC0", 1781524800, 0,
                                                    "2026-06-15T12:00:00.000+00:00"},
                                           ZoneCase{"ChinaIntoTheNextYear", "CST-8", 1798747200, 7,
                                                    "2027-01-01T04:00:00.007+08:00"},
                                           ZoneCase{"WestIntoTheDayBefore", "EST5", 1767232800, 999,
                                                    "2025-12-31T21:00:00.999-05:00"},
                                           ZoneCase{"QuarterHourOffset", "NPT-5:45", 1781524800,
                                                    250, "2026-06-15T17:45:00.250+05:45"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WatchTest, AnInterruptOfAnEarlierRunIsForgotten) {
    useCards(kEmCard);
    std::raise(SIGINT);
    EXPECT_EQ(runJson({"poll"}, kExitOk)["number"], kEmNumber);
}

}  // namespace
}  // namespace vorn_test

// Watching for cards (--watch) and interrupts, end to end. An interrupt is
// SIGINT raised during one of the program's pauses, as Ctrl-C raises it.
#include <csignal>

#include "host_program_fixture.h"
#include "sample_cards.h"

namespace vorn_test {
namespace {

constexpr std::uint32_t kInterval = 40;
const std::vector<std::string> kWatchPoll = {"poll", "--watch", "--interval", "40"};

using WatchTest = HostProgramTest;

// The card is on the reader for the EM lookups of the second and third
// polls only (lookups 4 and 5; an empty poll makes three).
TEST_F(WatchTest, PollShowsACardOnceWhenItArrivesAndOnceWhenItIsTakenAway) {
    useCards(kEmCard + "cards_from_lookup = 4\ncards_until_lookup = 5\n");
    interruptAtPause(kInterval, 5);
    const std::vector<Json> lines = runJsonLines(kWatchPoll, kExitInterrupted);

    ASSERT_EQ(lines.size(), 3u) << last.out;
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

TEST_F(WatchTest, AnInterruptOfAnEarlierRunIsForgotten) {
    useCards(kEmCard);
    std::raise(SIGINT);
    EXPECT_EQ(runJson({"poll"}, kExitOk)["number"], kEmNumber);
}

}  // namespace
}  // namespace vorn_test

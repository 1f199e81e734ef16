// vorn-host ports end to end: the ports asked in the reader's order, at
// which bauds, and each line shown as it is known.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "host/hardware.h"
#include "host/seams.h"
#include "host_program_fixture.h"
#include "loaded_plugin.h"
#include "platform/platform.h"
#include "platform/tooling.h"
#include "sample_cards.h"
#include "tools/vorn_host/program/host_program.h"
#include "vorn_version.h"

namespace vorn_test {
namespace {

// --- ports ---------------------------------------------------------------------

// The reader's search order: every USB port, then every COM port.
std::vector<int> searchOrder() {
    std::vector<int> ports;
    for (int p = 1001; p <= 1016; ++p) ports.push_back(p);
    for (int p = 1; p <= 16; ++p) ports.push_back(p);
    return ports;
}

TEST_F(HostProgramTest, PortsAsksEveryPortAtTheConfiguredBaudAndClosesEachThatAnswers) {
    workspace.writeScenario("port = 1003\nsecond_port = 5\n");
    workspace.writeConfig("[Config]\nComBaud=9600\nComPort=7\n");
    const Json scan = runJson({"ports"}, kExitOk);
    EXPECT_EQ(scan["command"], "ports");
    EXPECT_EQ(scan["ok"], true);
    EXPECT_EQ(scan["baud"], 9600);
    EXPECT_EQ(scan["answered"], Json::array({1003, 5}));
    std::vector<int> asked;
    for (const Json& port : scan["ports"]) {
        asked.push_back(port["port"]);
        EXPECT_EQ(port["answered"], port["port"] == 1003 || port["port"] == 5) << port.dump();
    }
    EXPECT_EQ(asked, searchOrder());
    expectNoMessages(scan);

    // Each answer is closed before the next port is asked: one cable.
    std::vector<std::string> expected;
    for (int port : searchOrder()) {
        const bool answers = port == 1003 || port == 5;
        expected.push_back("VRN_Init(" + std::to_string(port) +
                           ",9600) = " + (answers ? "1" : "0"));
        if (answers) expected.push_back("VRN_Close(" + std::to_string(port) + ") = 1");
    }
    EXPECT_EQ(workspace.trace(), expected);

    last = run({"ports"});
    EXPECT_EQ(last.status, kExitOk);
    for (const char* line :
         {"USB port 3 (1003): answered, closed again\n", "COM4: no answer\n",
          "COM5: answered, closed again\n", "ports: 2 of 32 answered: USB port 3 (1003), COM5\n"}) {
        EXPECT_TRUE(contains(last.out, line)) << line << "in:\n" << last.out;
    }
}

// A serial reader set to another baud than ComBaud answers only at its own.
TEST_F(HostProgramTest, PortsAsksAtTheBaudGivenOrAtEveryBaudAndSaysWhichAnswered) {
    workspace.writeScenario("port = 5\nbaud = 19200\n");
    const Json wrong = runJson({"ports"}, kExitInitFailed);
    EXPECT_EQ(wrong["answered"], Json::array());
    EXPECT_TRUE(contains(wrong["advice"], "try vorn-host ports --baud all")) << wrong.dump();
    last = run({"ports"});
    EXPECT_TRUE(contains(last.out,
                         "ports: none of 32 ports answered\n-> the reader may be set to "
                         "another baud than 115200: try vorn-host ports --baud all\n"))
        << last.out;
    last = run({"--lang", "zh", "ports"});
    EXPECT_TRUE(contains(last.out, "vorn-host ports --baud all")) << last.out;

    const Json one = runJson({"ports", "--baud", "19200"}, kExitOk);
    EXPECT_EQ(one["bauds"], Json::array({19200}));
    EXPECT_EQ(one["answered"], Json::array({5}));

    const Json all = runJson({"ports", "--baud", "all"}, kExitOk);
    EXPECT_EQ(all["bauds"], Json::array({9600, 19200, 38400, 57600, 115200}));
    EXPECT_EQ(all["ports"].size(), 5 * searchOrder().size());
    EXPECT_EQ(all["answered_at"], Json::parse(R"([{"port":5,"baud":19200}])"));

    last = run({"ports", "--baud", "all"});
    EXPECT_TRUE(contains(last.out, " baud (--baud all)\n")) << last.out;
    EXPECT_TRUE(contains(last.out, "COM5 at 19200 baud: answered, closed again\n")) << last.out;
    EXPECT_TRUE(contains(last.out,
                         "ports: 1 of 160 tries answered (32 ports, each at 5 bauds): COM5 at "
                         "19200 baud\n"))
        << last.out;
    EXPECT_FALSE(all.contains("advice")) << all.dump();

    for (const char* bad : {"fast", "0", "-9600"}) {
        EXPECT_EQ(run({"ports", "--baud", bad}).status, kExitUsage) << bad;
    }
    EXPECT_EQ(run({"info", "--baud", "9600"}).status, kExitUsage);
}

// Interrupted, the scan says nothing of the baud: the ports it never asked
// may hold the reader. The interrupt comes from another thread once the
// reader has been asked on a few ports, each call staying long in it.
TEST_F(HostProgramTest, AnInterruptedPortScanSuggestsNoOtherBaud) {
    constexpr std::size_t kPortsBeforeTheInterrupt = 3;
    workspace.writeScenario("port = 0\ncall_ms = 20\n");
    const auto asked = [this] {
        std::size_t calls = 0;
        for (const std::string& line : workspace.trace()) calls += line.rfind("VRN_Init(", 0) == 0;
        return calls;
    };
    std::atomic<bool> done{false};
    std::thread interrupter([&] {
        while (!done && asked() < kPortsBeforeTheInterrupt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!done) std::raise(SIGINT);
    });
    last = run({"ports"});
    done = true;
    interrupter.join();
    EXPECT_EQ(last.status, kExitInterrupted) << last.out << last.err;
    EXPECT_TRUE(contains(last.out, "ports answered, interrupted\n")) << last.out;
    EXPECT_FALSE(contains(last.out, "--baud all")) << last.out;
    EXPECT_FALSE(contains(last.out, "->")) << last.out;
}

TEST_F(HostProgramTest, PortsWithoutAnAnswerOrWithoutALibraryEndsWithStatus2) {
    workspace.writeScenario("port = 0\n");
    const Json none = runJson({"ports"}, kExitInitFailed);
    EXPECT_EQ(none["ok"], false);
    EXPECT_EQ(none["answered"], Json::array());
    EXPECT_EQ(none["ports"].size(), 32u);

    workspace.removeReader();
    const Json missing = runJson({"ports"}, kExitInitFailed);
    EXPECT_EQ(missing["ok"], false);
    EXPECT_TRUE(contains(missing["error"], "ThirdInOne.dll")) << missing.dump();
}

// Standard output that keeps only what was flushed, as a pipe delivers it,
// and notes how many ports the reader had been asked on when each flushed
// line arrived.
class FlushedLines : public std::stringbuf {
  public:
    explicit FlushedLines(DeviceWorkspace& site) : site_(site) {}
    std::vector<std::pair<std::string, std::size_t>> lines;  // line, ports asked by then

  protected:
    int sync() override {
        std::istringstream text(str());
        str("");
        std::size_t asked = 0;
        for (const std::string& call : site_.trace()) asked += call.rfind("VRN_Init(", 0) == 0;
        for (std::string line; std::getline(text, line);) lines.emplace_back(line, asked);
        return 0;
    }

  private:
    DeviceWorkspace& site_;
};

// A real reader takes a while per port: each line is flushed once known.
TEST_F(HostProgramTest, PortsAndDoctorShowEachLineAsItIsKnown) {
    workspace.writeScenario("port = 1003\ndelay_ms = 5\n");
    for (const bool json : {false, true}) {
        SCOPED_TRACE(json ? "--json" : "text");
        workspace.clearTrace();
        FlushedLines flushed(workspace);
        std::ostream out(&flushed);
        std::ostringstream err;
        std::vector<std::string> args = {"ports"};
        if (json) args.insert(args.begin(), "--json");
        EXPECT_EQ(runAsNewProcess(args, vorn_host::Streams{out, err, false}), kExitOk);
        const auto first = std::find_if(flushed.lines.begin(), flushed.lines.end(),
                                        [](const auto& l) { return contains(l.first, "1001"); });
        ASSERT_NE(first, flushed.lines.end()) << err.str();
        EXPECT_EQ(first->second, 1u) << first->first;
        // Then one line a port, and the sum.
        EXPECT_EQ(flushed.lines.size(), searchOrder().size() + (json ? 1 : 2));
        EXPECT_EQ(flushed.lines.back().second, searchOrder().size());
        if (json) {
            const Json line = Json::parse(first->first);
            EXPECT_EQ(line, Json({{"command", "ports"},
                                  {"port", 1001},
                                  {"name", "USB port 1 (1001)"},
                                  {"answered", false},
                                  {"baud", 115200}}));
        }
    }

    // doctor: the lines of the site come before the initialisation asks a port.
    FlushedLines flushed(workspace);
    std::ostream out(&flushed);
    std::ostringstream err;
    workspace.writeScenario("port = 1001\n");
    workspace.clearTrace();
    EXPECT_EQ(runAsNewProcess({"--json", "doctor"}, vorn_host::Streams{out, err, false}), kExitOk);
    ASSERT_GT(flushed.lines.size(), 2u);
    const Json firstCheck = Json::parse(flushed.lines.front().first);
    EXPECT_EQ(firstCheck["command"], "doctor");
    EXPECT_EQ(firstCheck["check"], "root folder");
    EXPECT_EQ(flushed.lines.front().second, 0u);
    const Json closing = Json::parse(flushed.lines.back().first);
    EXPECT_EQ(closing["checks"].size(), flushed.lines.size() - 1);
}

}  // namespace
}  // namespace vorn_test

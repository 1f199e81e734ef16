// The host check's checks, run in-process on the plug-in of the build: each
// must fail when what the plug-in gives differs from what the host relies
// on. The difference is made outside the plug-in: the cards the check
// expects, a claim another device gives back, or the simulated reader's
// scenario changed once the plug-in has claimed its port.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "device_workspace.h"
#include "host/hardware.h"
#include "host/seams.h"
#include "host/vorn_binding.h"
#include "loaded_plugin.h"
#include "platform/platform.h"
#include "platform/tooling.h"
#include "tools/host_check/reader_checks.h"

namespace vorn_test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDeviceFolder = "VORN";
constexpr int kReadEvent = 1002;

struct CheckRun {
    int checks = 0;
    int failures = 0;
    std::vector<std::string> lines;
};

bool hasLineStartingWith(const CheckRun& run, const std::string& start) {
    for (const std::string& line : run.lines) {
        if (line.rfind(start, 0) == 0) return true;
    }
    return false;
}

// Appends to the scenario when the plug-in first claims a port: the reader
// the check drives from then on is another one.
void changeScenarioOnClaim(const std::string& site, const std::string& lines) {
    if (lines.empty()) return;
    const fs::path scenario = fs::u8path(site) / "hardware" / kDeviceFolder / "scenario.txt";
    auto done = std::make_shared<bool>(false);
    host_seam::setPortSetterHook([scenario, lines, done](const host_seam::PortCall& call) {
        if (*done || !call.used) return;
        *done = true;
        std::ofstream(scenario, std::ios::binary | std::ios::app) << lines;
    });
}

// Listens for the rest of the run (resetHost ends it).
void raiseEachReadEventAgain() {
    auto inside = std::make_shared<bool>(false);
    vorn::binding::listenToEvents([inside](int event, const void* param, void* data) {
        if (event != kReadEvent || *inside) return;
        *inside = true;
        vorn::binding::notifyEvent(event, param, data);
        *inside = false;
    });
}

CheckRun runChecks(const host_check::TestCards& cards, const std::function<void()>& beforeRun,
                   const std::string& scenarioOnClaim) {
    host_seam::resetHost();
    const std::string plugin = platform::absolutePath(LoadedPlugin::modulePath());
    const std::string reader = (binDirectory() / "simulated" / "ThirdInOne.dll").u8string();
    std::string why;
    const std::string site = host_check::makeScratchSite(reader, kDeviceFolder, why);
    EXPECT_FALSE(site.empty()) << why;
    const std::string previous = platform::currentDirectory();
    EXPECT_TRUE(platform::changeDirectory(platform::utf8ToSystem(site)));
    changeScenarioOnClaim(site, scenarioOnClaim);
    if (beforeRun) beforeRun();

    std::ostringstream out;
    host_check::Report report(out, host_check::Language::English);
    host_check::runReaderChecks(report, plugin, kDeviceFolder, cards);

    platform::changeDirectory(previous);
    host_check::removeScratchSite(site);
    host_seam::resetHost();
    CheckRun run{report.checks(), report.failures(), {}};
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
    return run;
}

TEST(HostCheckTest, EveryCheckPassesOnThePluginOfTheBuild) {
    const CheckRun run = runChecks(host_check::kTestCards, {}, "");
    EXPECT_EQ(run.failures, 0);
    EXPECT_EQ(static_cast<std::size_t>(run.checks), run.lines.size());
    // Both interfaces by their own names, and the claim checks at the end.
    for (const char* start :
         {"[ok] getInterface (list form) finds the reader's function interface by the name "
          "ItfCardReaderIC.",
          "[ok] getInterface (single form) gives the same function interface by the name "
          "ItfCardReader2nd.",
          "[ok] After termination port 1001 is still claimed",
          "[ok] Initialising again succeeded, on the reader's own port 1001 again.",
          "[ok] After the plug-in was unloaded while initialised",
          "[ok] No device passed false to setComUsed or setUsbUsed."}) {
        EXPECT_TRUE(hasLineStartingWith(run, start)) << start;
    }
}

struct FailingCase {
    const char* name;
    std::function<void(host_check::TestCards&)> expect;  // what the check expects instead
    std::function<void()> beforeRun;
    std::string scenarioOnClaim;
    std::vector<std::string> failed;  // starts of the lines that must fail
};

void PrintTo(const FailingCase& c, std::ostream* os) { *os << c.name; }

const FailingCase kFailingCases[] = {
    {"AnotherEmNumber",
     [](host_check::TestCards& cards) { cards.emNumber = "0012345679"; },
     {},
     "",
     {"[FAILED] Reading an EM card"}},
    {"AnotherMifareNumber",
     [](host_check::TestCards& cards) { cards.mifareNumber = "0305419897"; },
     {},
     "",
     {"[FAILED] Reading a Mifare card"}},
    {"AnotherIdentityNumber",
     [](host_check::TestCards& cards) { cards.identityNumber = "440106199304151236"; },
     {},
     "",
     {"[FAILED] Reading the identity card", "[FAILED] getHeadFileName",
      "[FAILED] The photo was moved"}},
    {"AnotherValidity",
     [](host_check::TestCards& cards) { cards.validityEnd = "20410602"; },
     {},
     "",
     {"[FAILED] The identity card's validity"}},
    {"NoPhotoWritten", {}, {}, "photo = missing\n", {"[FAILED] The photo was moved"}},
    // After termination the reader answers on another port only.
    {"ReaderOnAnotherPortAfterTermination",
     {},
     {},
     "port = 1002\n",
     {"[FAILED] Initialising again succeeded"}},
    // Another listener raises event 1002 again from inside the reader's.
    {"EventRaisedTwice", {}, raiseEachReadEventAgain, "", {"[FAILED] After the identity read"}},
    // A claim given back by any device is counted, in either registry.
    {"UsbClaimGivenBack",
     {},
     [] { CHardwareMgr::Instance()->setUsbUsed(1016, false); },
     "",
     {"[FAILED] No device passed false"}},
    {"ComClaimGivenBack",
     {},
     [] { CHardwareMgr::Instance()->setComUsed(16, false); },
     "",
     {"[FAILED] No device passed false"}},
};

class HostCheckFailingTest : public ::testing::TestWithParam<FailingCase> {};

TEST_P(HostCheckFailingTest, TheCheckFailsAndSaysWhich) {
    const FailingCase& c = GetParam();
    host_check::TestCards cards = host_check::kTestCards;
    if (c.expect) c.expect(cards);
    const CheckRun run = runChecks(cards, c.beforeRun, c.scenarioOnClaim);
    EXPECT_GE(run.failures, static_cast<int>(c.failed.size()));
    for (const std::string& start : c.failed) {
        EXPECT_TRUE(hasLineStartingWith(run, start)) << start;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HostCheckFailingTest, ::testing::ValuesIn(kFailingCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorn_test

// A site's run brought to the desk: the plug-in works through the tracing
// library in front of a reader, and the simulated reader then plays that
// trace back to the plug-in. The host sees the same run, or the replay
// names the first call where the plug-in left the recorded path.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/platform.h"
#include "plugin/expected_texts.h"
#include "readers/trace_line/trace_line.h"
#include "readers/trace_line/trace_record.h"
#include "readers/tracing/private_form.h"
#include "tracing_fixture.h"

namespace tracing_test {
namespace {

namespace fs = std::filesystem;

// The reader answers on COM2: the search passes sixteen USB ports and COM1
// first. Every kind of card lies on it until the fourth card lookup, so the
// last read finds nothing and says so.
const std::string kSiteScenario = std::string("port = 2\ncards_until_lookup = 4\n") +
                                  vorn_test::kEmCardScenario + vorn_test::kMifareCardScenario +
                                  identityCard();
constexpr const char* kKeepSetting = "[trace]\nlibrary = maker\\ThirdInOne.dll\npersonal = keep\n";

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += part + "|";
    return text;
}

// What a host sees of a session, one line a step: results, fields, the
// photo name and whether its file is there, messages and events.
std::vector<std::string> runSession(vorn_test::LoadedPlugin& plugin,
                                    vorn_test::EventRecorder& events) {
    std::vector<std::string> seen;
    const std::size_t boxesBefore = host_seam::journal().messageBoxes.size();
    events.events.clear();
    IHardware& device = plugin.device();
    seen.push_back("initialize " + std::to_string(device.initialize()));
    for (HW_CARD_TYPE type : {HW_CARD_EM, HW_CARD_MIFARE, HW_CARD_ID_2ND}) {
        std::vector<std::string> fields;
        const bool read = plugin.reader2nd().readCard(fields, type, true, 0);
        seen.push_back("readCard " + std::to_string(type) + " " + std::to_string(read) + " " +
                       joined(fields));
    }
    const std::string photo = plugin.reader2nd().getHeadFileName();
    seen.push_back("photo " + photo + " " +
                   std::to_string(fs::exists(platform::nativePath(photo))));
    std::string number;
    seen.push_back(
        "read " +
        std::to_string(plugin.ic().read(number, -1, false, nullptr, nullptr, 0, nullptr)) + " " +
        number);
    std::uint8_t block[16] = {0x10, 0x20, 0x30};
    std::string data;
    seen.push_back("write " + std::to_string(plugin.ic().write(1, data, 5, false, nullptr, block,
                                                               16, nullptr)));
    seen.push_back("beep " + std::to_string(device.beep(300)));
    std::vector<std::string> empty;
    seen.push_back("readCard again " +
                   std::to_string(plugin.reader2nd().readCard(empty, HW_CARD_ID_2ND, true, 0)));
    device.terminate();
    const auto& boxes = host_seam::journal().messageBoxes;
    for (std::size_t i = boxesBefore; i < boxes.size(); ++i) seen.push_back("box " + boxes[i].text);
    seen.push_back("events " + std::to_string(events.events.size()));
    return seen;
}

// A trace as text, one line an element, with its line ends.
std::string textOf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// A call line and the lines of its time and buffers below it.
std::vector<std::string>::iterator findCall(std::vector<std::string>& lines,
                                            const std::string& line) {
    const auto found = std::find(lines.begin(), lines.end(), line);
    EXPECT_NE(found, lines.end()) << line;
    return found;
}

void removeCall(std::vector<std::string>& lines, const std::string& line) {
    auto first = findCall(lines, line);
    if (first == lines.end()) return;
    auto last = first + 1;
    while (last != lines.end() && last->rfind(simulated::kFollowOnIndent, 0) == 0) ++last;
    lines.erase(first, last);
}

void replaceCall(std::vector<std::string>& lines, const std::string& line,
                 const std::string& replacement) {
    auto found = findCall(lines, line);
    if (found != lines.end()) *found = replacement;
}

struct Replayed {
    std::vector<std::string> seen;
    std::vector<std::string> trace;  // the replaying reader's own, with its notes
};

class ReplayTest : public TracingTest {
  protected:
    // The site's run through the tracing library; its trace's text.
    std::string recordSite(const std::string& settings) {
        installRealReader(kMakerFolderReal, kSiteScenario);
        writeSettings(settings);
        site = runSession(plugin(), events);
        unloadPlugin();
        return vorn_test::readFile(workspace.deviceDirectory() / "trace.log");
    }

    // The same session at the desk, against the simulated reader replaying
    // the trace: a host of its own, so the site's claim on its port is gone.
    Replayed replay(const std::string& traceText) {
        CHardwareMgr::Instance()->reset();
        const fs::path recorded = workspace.root() / "recorded.log";
        vorn_test::writeFile(recorded, traceText);
        vorn_test::DeviceWorkspace desk;
        desk.installReader();
        desk.writeConfig("");
        desk.writeScenario("replay = " + vorn_test::systemPath(recorded) + "\nreplay_speed = 0\n");
        Replayed replayed;
        {
            vorn_test::LoadedPlugin plugin(desk.folder());
            EXPECT_TRUE(plugin.loaded()) << plugin.error();
            if (plugin.loaded()) replayed.seen = runSession(plugin, events);
        }
        replayed.trace = desk.trace();
        return replayed;
    }

    static std::vector<std::string> recordedCalls(const std::string& traceText) {
        std::vector<std::string> calls;
        for (const simulated::RecordedCall& call : simulated::parseTrace(traceText).calls) {
            calls.push_back(call.call + " = " + std::to_string(call.result));
        }
        return calls;
    }

    std::vector<std::string> site;
};

TEST_F(ReplayTest, RoundTripGivesTheSameRunWithoutDivergence) {
    const std::string trace = recordSite(kKeepSetting);
    ASSERT_FALSE(simulated::parseTrace(trace).damage)
        << simulated::parseTrace(trace).damage->problem;
    // The run covers what the replay has to give back.
    ASSERT_EQ(site.front(), "initialize 1") << joined(site);
    ASSERT_TRUE(std::count(site.begin(), site.end(),
                           "photo " + std::string(vorn_test::kIdentityPhotoName) + " 1"));
    ASSERT_TRUE(std::count(site.begin(), site.end(), std::string("box ") + vorn_test::kText312))
        << joined(site);

    const Replayed desk = replay(trace);
    EXPECT_EQ(desk.seen, site);
    EXPECT_EQ(desk.trace, recordedCalls(trace));
}

TEST_F(ReplayTest, PortSearchAnswerMovedToAnotherPortDivergesAtTheFirstCallThatDiffers) {
    std::vector<std::string> lines = linesOf(recordSite(kKeepSetting));
    replaceCall(lines, "VRN_Init(1,115200) = 0", "VRN_Init(1,115200) = 1");
    removeCall(lines, "VRN_Init(2,115200) = 1");
    const std::string edited = textOf(lines);
    const std::vector<simulated::RecordedCall> calls = simulated::parseTrace(edited).calls;
    ASSERT_FALSE(calls.empty());

    const Replayed desk = replay(edited);
    // Every read goes to the port the search opened: the first call that
    // names it again is the close, the last.
    const std::string note = "!diverged at call " + std::to_string(calls.size()) +
                             ": recorded VRN_Close(2), asked VRN_Close(1)";
    EXPECT_EQ(std::count(desk.trace.begin(), desk.trace.end(), note), 1) << joined(desk.trace);
    EXPECT_EQ(std::count_if(desk.trace.begin(), desk.trace.end(),
                            [](const std::string& l) { return l[0] == simulated::kNoteMark; }),
              1);
}

TEST_F(ReplayTest, ReadThatFailedInTheFieldShowsThePluginsMessage) {
    std::vector<std::string> lines = linesOf(recordSite(kKeepSetting));
    // The first identity read of the site came back failed.
    replaceCall(lines, "VRN_ReadMefire(255) = 1", "VRN_ReadMefire(255) = 0");
    const Replayed desk = replay(textOf(lines));

    ASSERT_GE(desk.seen.size(), 4u);
    EXPECT_EQ(desk.seen[3], "readCard 1 0 ");
    const std::string box = std::string("box ") + vorn_test::kText312;
    EXPECT_EQ(std::count(desk.seen.begin(), desk.seen.end(), box), 2) << joined(desk.seen);
}

// The sample cards' personal data as a trace could hold it: as text and as
// the hex of the buffers.
std::vector<std::string> personalData() {
    const std::vector<std::string> utf8 = vorn_test::identityFieldsUtf8();
    std::vector<std::string> held;
    for (const std::string& field : {utf8[0], utf8[4], utf8[5], utf8[6]}) {
        const std::string cp936 = platform::utf8ToCp936(field);
        held.push_back(cp936);
        held.push_back(
            simulated::hexBytes(reinterpret_cast<const std::uint8_t*>(cp936.data()), cp936.size()));
    }
    held.push_back("00bc614e");  // the EM card, as its lookup holds it
    held.push_back("78563412");  // the Mifare card
    held.push_back(vorn_test::kEmCardNumber);
    held.push_back(vorn_test::kMifareCardNumber);
    return held;
}

TEST_F(ReplayTest, PrivateTraceHoldsNoPersonalDataAndReplaysTheSamePath) {
    const std::string trace = recordSite(kMakerFolderSetting);
    for (const std::string& personal : personalData()) {
        EXPECT_EQ(trace.find(personal), std::string::npos) << personal;
    }
    const Replayed desk = replay(trace);
    EXPECT_EQ(desk.trace, recordedCalls(trace));
    ASSERT_EQ(desk.seen.size(), site.size());
    // The same results, other contents of the same shape.
    std::vector<std::string> fields;
    {
        const std::string& line = desk.seen[3];
        std::size_t start = line.find(' ', std::string("readCard 1 ").size()) + 1;
        for (std::size_t bar; (bar = line.find('|', start)) != std::string::npos; start = bar + 1) {
            fields.push_back(line.substr(start, bar - start));
        }
    }
    ASSERT_EQ(fields.size(), 13u) << desk.seen[3];
    EXPECT_EQ(fields[0], platform::utf8ToCp936("某某"));
    EXPECT_NE(fields[4], vorn_test::kIdentityNumber);
    EXPECT_TRUE(tracing::isValidIdentityNumber(fields[4])) << fields[4];
    EXPECT_EQ(fields[5].size(), platform::utf8ToCp936("北京市东城区景山前街4号").size());
    EXPECT_EQ(desk.seen.front(), "initialize 1");
    EXPECT_EQ(desk.seen.back(), site.back());
}

}  // namespace
}  // namespace tracing_test

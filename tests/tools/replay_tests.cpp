// vorn-host replay: a site's run recorded by the tracing library in front
// of a reader, then run again at the desk on the simulated reader playing
// that trace.
#include <chrono>
#include <filesystem>
#include <sstream>

#include "host_program_fixture.h"
#include "platform/tooling.h"

namespace vorn_test {
namespace {

namespace fs = std::filesystem;

constexpr int kExitDiverged = 3;
constexpr const char* kMakerReader = "maker/ThirdInOne.dll";

class ReplayProgramTest : public HostProgramTest {
  protected:
    ReplayProgramTest() {
        // The site: the tracing library as ThirdInOne.dll, the reader behind
        // it in a folder of its own.
        const fs::path device = workspace.deviceDirectory();
        fs::copy_file(binDirectory() / "tracing" / "ThirdInOne.dll", device / "ThirdInOne.dll",
                      fs::copy_options::overwrite_existing);
        fs::create_directories(device / "maker");
        fs::copy_file(binDirectory() / "simulated" / "ThirdInOne.dll", device / kMakerReader);
        // A lab reader with test cards: the trace keeps them.
        writeFile(device / "tracing.ini",
                  "[trace]\nlibrary = maker\\ThirdInOne.dll\npersonal = keep\n");
        writeFile(device / "maker" / "scenario.txt",
                  std::string(kEmCard) + kMifareCard + kIdentityScenario);
    }

    // Runs the command at the site; the trace it left, kept beside the host
    // folder.
    std::string record(const std::vector<std::string>& command) {
        std::vector<std::string> args = {"--root", systemPath(workspace.root()), "--lang", "en"};
        args.insert(args.end(), command.begin(), command.end());
        site = run(args);
        const fs::path kept = workspace.root() / "site-trace.log";
        fs::copy_file(workspace.deviceDirectory() / "trace.log", kept,
                      fs::copy_options::overwrite_existing);
        return systemPath(kept);
    }

    // The text of the trace that the command leaves at the site.
    std::string recordText(const std::vector<std::string>& command) {
        record(command);
        return readFile(workspace.root() / "site-trace.log");
    }

    RunResult replay(const std::string& trace, const std::vector<std::string>& command,
                     const std::vector<std::string>& more = {}) {
        std::vector<std::string> args = {
            "--root", systemPath(workspace.root()), "--lang", "en", "replay", trace, "--speed",
            "0"};
        args.insert(args.end(), more.begin(), more.end());
        args.push_back("--");
        args.insert(args.end(), command.begin(), command.end());
        return run(args);
    }

    // The replay's report, the last of its JSON lines.
    Json replayReport(const std::string& trace, const std::vector<std::string>& command,
                      int expectedStatus) {
        std::vector<std::string> args = {
            "--root", systemPath(workspace.root()), "replay", trace, "--speed", "0", "--"};
        args.insert(args.end(), command.begin(), command.end());
        const std::vector<Json> lines = runJsonLines(args, expectedStatus);
        return lines.empty() ? Json() : lines.back();
    }

    RunResult site;
};

// The lines of a run that do not name a folder: the temporary host folder
// of a replay is another than the site's.
std::vector<std::string> linesWithoutPaths(const std::string& text, const std::string& root) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        start = end == std::string::npos ? text.size() : end + 1;
        if (!contains(line, root) && !contains(line, "vorn-replay-") &&
            line.rfind("replay:", 0) != 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

struct RoundTripCase {
    const char* name;
    std::vector<std::string> command;
    int status;
};

void PrintTo(const RoundTripCase& c, std::ostream* out) { *out << c.name; }

class ReplayRoundTripTest : public ReplayProgramTest,
                            public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(ReplayRoundTripTest, GivesTheSiteRunAndTheSamePath) {
    const RoundTripCase& c = GetParam();
    const std::string trace = record(c.command);
    ASSERT_EQ(site.status, c.status) << site.out << site.err;

    const RunResult desk = replay(trace, c.command);
    EXPECT_EQ(desk.status, c.status) << desk.out << desk.err;
    EXPECT_TRUE(contains(desk.out, "replay: replayed ")) << desk.out;
    EXPECT_TRUE(contains(desk.out, " calls, same path")) << desk.out;
    const std::string root = systemPath(workspace.root());
    EXPECT_EQ(linesWithoutPaths(desk.out, root), linesWithoutPaths(site.out, root));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ReplayRoundTripTest,
    ::testing::Values(RoundTripCase{"ReadIdentity", {"read", "--type", "id"}, kExitOk},
                      RoundTripCase{"ReadMifare", {"read", "--type", "mifare"}, kExitOk},
                      RoundTripCase{"Poll", {"poll"}, kExitOk},
                      RoundTripCase{"Beep", {"beep", "300"}, kExitOk}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReplayProgramTest, JsonEndsWithTheReplaysObject) {
    const std::string trace = record({"poll"});
    const std::vector<Json> lines = runJsonLines(
        {"--root", systemPath(workspace.root()), "replay", trace, "--speed", "0", "--", "poll"},
        kExitOk);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["command"], "poll");
    EXPECT_EQ(lines[0]["number"], kEmNumber);
    const Json& replay = lines[1];
    EXPECT_EQ(replay["command"], "replay");
    EXPECT_EQ(replay["ok"], true);
    EXPECT_EQ(replay["replayed"], "poll");
    const std::string traceName = replay.value("trace", "");
    EXPECT_NE(traceName.find("site-trace.log"), std::string::npos) << traceName;
    EXPECT_EQ(replay["calls"], replay["recorded_calls"]);
    EXPECT_TRUE(replay["divergence"].is_null());
    EXPECT_EQ(replay["status"], kExitOk);
}

TEST_F(ReplayProgramTest, AnotherCommandNamesTheFirstCallThatDiffers) {
    const std::string trace = record({"read", "--type", "em"});
    const RunResult desk = replay(trace, {"beep", "300"});
    EXPECT_EQ(desk.status, kExitDiverged);
    // The search is the same; then the site read a card where the desk beeps.
    EXPECT_TRUE(contains(desk.out,
                         "replay: diverged at call 2: recorded VRN_LookupCard(2), the "
                         "plug-in asked VRN_Beep2(3)"))
        << desk.out;

    const Json report = replayReport(trace, {"beep", "300"}, kExitDiverged);
    const Json& divergence = report["divergence"];
    EXPECT_EQ(divergence["call"], 2);
    EXPECT_EQ(divergence["recorded"], "VRN_LookupCard(2)");
    EXPECT_EQ(divergence["asked"], "VRN_Beep2(3)");
}

TEST_F(ReplayProgramTest, ConfigGivenReplacesTheSites) {
    workspace.writeConfig("[Config]\nComBaud=9600\n");
    const std::string trace = record({"beep", "300"});
    EXPECT_EQ(replay(trace, {"beep", "300"}).status, kExitOk);

    const fs::path other = workspace.root() / "other.ini";
    writeFile(other, "");
    const RunResult desk = replay(trace, {"beep", "300"}, {"--config", systemPath(other)});
    EXPECT_EQ(desk.status, kExitDiverged);
    EXPECT_TRUE(contains(desk.out,
                         "diverged at call 1: recorded VRN_Init(1001,9600), the plug-in "
                         "asked VRN_Init(1001,115200)"))
        << desk.out;
}

struct RefusedCase {
    const char* name;
    std::string trace;  // null content: no file
    bool exists;
    const char* said;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class ReplayRefusedTest : public ReplayProgramTest,
                          public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(ReplayRefusedTest, TraceIsRefusedWithAClearErrorAndLoadsNothing) {
    const RefusedCase& c = GetParam();
    const fs::path trace = workspace.root() / "damaged.log";
    if (c.exists) writeFile(trace, c.trace);
    const RunResult desk = replay(systemPath(trace), {"poll"});
    EXPECT_EQ(desk.status, kExitUsage);
    EXPECT_TRUE(contains(desk.err, c.said)) << desk.err;
    EXPECT_TRUE(workspace.trace().empty()) << "the site's reader was asked";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayRefusedTest,
    ::testing::Values(RefusedCase{"CutShort",
                                  "VRN_Init(1001,115200) = 1\n  time 0 1\nVRN_Beep2(3) = 1\n  ti",
                                  true, "is damaged at line 4 (the line is cut short)"},
                      RefusedCase{"Garbage", "VRN_Init(1001,115200) = 1\nhello\n", true,
                                  "is damaged at line 2 (not a call line)"},
                      RefusedCase{"Missing", "", false, "cannot read the trace"}),
    [](const auto& info) { return std::string(info.param.name); });

// The trace's text cut before its last call, or with one more call after
// it, kept beside the host folder.
std::string editedTrace(const fs::path& root, std::string text, bool cutLastCall) {
    if (cutLastCall) {
        text.erase(text.rfind("\nVRN_") + 1);
    } else {
        text += "VRN_GT_Halt() = 1\n";
    }
    const fs::path edited = root / "edited-trace.log";
    writeFile(edited, text);
    return systemPath(edited);
}

TEST_F(ReplayProgramTest, TraceThatEndsEarlyNamesTheCallPastItsEnd) {
    const std::string trace = editedTrace(workspace.root(), recordText({"beep", "300"}), true);
    const RunResult desk = replay(trace, {"beep", "300"});
    EXPECT_EQ(desk.status, kExitDiverged);
    EXPECT_TRUE(
        contains(desk.out, "the trace ends after 2 calls, the plug-in asked VRN_Close(1001)"))
        << desk.out;

    const Json report = replayReport(trace, {"beep", "300"}, kExitDiverged);
    EXPECT_EQ(report["ok"], false);
    EXPECT_EQ(report["recorded_calls"], 2);
    EXPECT_EQ(report["calls"], 3);
    EXPECT_EQ(report["divergence"]["call"], 3);
    EXPECT_TRUE(report["divergence"]["recorded"].is_null());
    EXPECT_EQ(report["divergence"]["asked"], "VRN_Close(1001)");
}

TEST_F(ReplayProgramTest, TraceThatGoesOnNamesTheCallThePluginDidNotMake) {
    const std::string trace = editedTrace(workspace.root(), recordText({"beep", "300"}), false);
    const RunResult desk = replay(trace, {"beep", "300"});
    EXPECT_EQ(desk.status, kExitDiverged);
    EXPECT_TRUE(contains(desk.out,
                         "diverged at call 4: recorded VRN_GT_Halt(), the plug-in made "
                         "no more calls"))
        << desk.out;

    const Json report = replayReport(trace, {"beep", "300"}, kExitDiverged);
    EXPECT_EQ(report["recorded_calls"], 4);
    EXPECT_EQ(report["calls"], 3);
    EXPECT_TRUE(report["divergence"]["asked"].is_null());
}

TEST_F(ReplayProgramTest, AReplayCannotRunAnotherReplay) {
    const std::string trace = record({"beep", "300"});
    const RunResult desk = replay(trace, {"replay", trace, "--", "beep", "300"});
    EXPECT_EQ(desk.status, kExitUsage);
    EXPECT_TRUE(contains(desk.err, "a replay cannot run another replay")) << desk.err;
}

// An interrupt of the replayed command is the replay's status, even when
// the replay diverged.
TEST_F(ReplayProgramTest, InterruptedCommandIsAnInterruptedReplay) {
    const std::string trace = record({"beep", "300"});
    interruptAtPause(40, 2);
    const RunResult desk = replay(trace, {"poll", "--watch", "--interval", "40"});
    EXPECT_EQ(desk.status, kExitInterrupted) << desk.out << desk.err;
    EXPECT_TRUE(contains(desk.out, "replay: diverged at call 2")) << desk.out;
}

// The recorded durations are waited at the speed given: a quarter of the
// speed takes four times as long.
TEST_F(ReplayProgramTest, SpeedReachesTheReplayingReader) {
    std::string text = recordText({"beep", "300"});
    const std::string time = "  time ";
    const std::size_t at = text.find(time, text.find("VRN_Beep2(3) = 1"));
    ASSERT_NE(at, std::string::npos) << text;
    const std::size_t took = text.find(' ', at + time.size()) + 1;
    text.replace(took, text.find_first_of("\r\n", took) - took, "100");
    const fs::path edited = workspace.root() / "slow-trace.log";
    writeFile(edited, text);
    const auto start = std::chrono::steady_clock::now();
    const RunResult desk = run({"--root", systemPath(workspace.root()), "replay",
                                systemPath(edited), "--speed", "0.25", "--", "beep", "300"});
    EXPECT_EQ(desk.status, kExitOk) << desk.out << desk.err;
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));
}

// The options before replay that shape the run shape the replayed one.
struct GlobalOptionCase {
    const char* name;
    std::vector<std::string> options;  // beside --translations
    std::string message;               // of the failed read
};

void PrintTo(const GlobalOptionCase& c, std::ostream* out) { *out << c.name; }

class ReplayGlobalOptionTest : public ReplayProgramTest,
                               public ::testing::WithParamInterface<GlobalOptionCase> {};

TEST_P(ReplayGlobalOptionTest, ReachesTheReplayedRun) {
    // The site's reader has no card: the read fails with message 312.
    writeFile(workspace.deviceDirectory() / "maker" / "scenario.txt", "");
    const std::string trace = record({"read", "--type", "em"});
    const fs::path table = workspace.root() / "translations.ini";
    writeFile(table, "[.\\hardware_VORN]\n312=No card read here\n");
    std::vector<std::string> args = {"--root", systemPath(workspace.root()), "--translations",
                                     systemPath(table)};
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    for (const char* word :
         {"replay", trace.c_str(), "--speed", "0", "--", "read", "--type", "em"}) {
        args.push_back(word);
    }
    const RunResult desk = run(args);
    EXPECT_EQ(desk.status, kExitNoCard) << desk.out << desk.err;
    EXPECT_TRUE(contains(desk.err, GetParam().message)) << desk.err;
}

INSTANTIATE_TEST_SUITE_P(
    Options, ReplayGlobalOptionTest,
    ::testing::Values(GlobalOptionCase{"HostLanguage", {}, kReadFailedText},
                      GlobalOptionCase{"TranslateSwitch", {"--translate"}, "No card read here"},
                      GlobalOptionCase{
                          "OtherLanguage", {"--language", "1033"}, "No card read here"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReplayProgramTest, ConfigThatCannotBeReadIsRefused) {
    const std::string trace = record({"beep", "300"});
    const RunResult desk =
        replay(trace, {"beep", "300"}, {"--config", systemPath(workspace.root() / "absent.ini")});
    EXPECT_EQ(desk.status, kExitInitFailed);
    EXPECT_TRUE(contains(desk.err, "cannot read")) << desk.err;
    EXPECT_TRUE(contains(desk.err, "absent.ini")) << desk.err;
}

// The replayed command's own status is in the replay's JSON.
TEST_F(ReplayProgramTest, JsonCarriesTheReplayedCommandsStatus) {
    writeFile(workspace.deviceDirectory() / "maker" / "scenario.txt", "");
    const std::string trace = record({"read", "--type", "em"});
    ASSERT_EQ(site.status, kExitNoCard) << site.out << site.err;
    const Json report = replayReport(trace, {"read", "--type", "em"}, kExitNoCard);
    EXPECT_EQ(report["status"], kExitNoCard);
    EXPECT_EQ(report["ok"], true);
}

// The host folder's device folder of another name: the replay lays out and
// runs that one.
TEST_F(ReplayProgramTest, OtherDeviceFolderIsTheReplayedOne) {
    const std::string trace = record({"beep", "300"});
    const RunResult desk =
        run({"--root", systemPath(workspace.root()), "--folder", "OTHER", "--lang", "en", "replay",
             trace, "--speed", "0", "--", "beep", "300"});
    EXPECT_EQ(desk.status, kExitOk) << desk.out << desk.err;
    EXPECT_TRUE(contains(desk.out, " calls, same path")) << desk.out;
}

TEST_F(ReplayProgramTest, CommandAfterTheDashesIsRequired) {
    const RunResult desk =
        run({"--root", systemPath(workspace.root()), "replay", "trace.log", "--speed", "0"});
    EXPECT_EQ(desk.status, kExitUsage);
}

TEST_F(ReplayProgramTest, ChineseTextsFollowTheRestOfTheTool) {
    const std::string trace = record({"beep", "300"});
    std::vector<std::string> args = {"--root",  systemPath(workspace.root()),
                                     "--lang",  "zh",
                                     "replay",  trace,
                                     "--speed", "0",
                                     "--",      "beep",
                                     "300"};
    const RunResult desk = run(args);
    EXPECT_EQ(desk.status, kExitOk);
    EXPECT_TRUE(contains(desk.out, "回放")) << desk.out;
    EXPECT_TRUE(isUtf8(desk.out));
}

}  // namespace
}  // namespace vorn_test

namespace vorn_test {
namespace {

// A trace brought from a site is a test from the day it is saved in
// field_traces/: its first comment lines name the command it was recorded
// with, the exit status, and a message box that the site saw, if any.
struct FieldTrace {
    std::string file;
    std::vector<std::string> command;
    int status = 0;
    std::string message;
};

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> split;
    std::istringstream in(text);
    for (std::string word; in >> word;) split.push_back(word);
    return split;
}

std::vector<FieldTrace> fieldTraces() {
    std::vector<FieldTrace> traces;
    for (const auto& entry : fs::directory_iterator(VORN_FIELD_TRACES)) {
        if (entry.path().extension() != ".log") continue;
        FieldTrace trace;
        trace.file = entry.path().string();
        std::istringstream lines(readFile(entry.path()));
        for (std::string line; std::getline(lines, line) && line.rfind("#", 0) == 0;) {
            const std::size_t colon = line.find(": ");
            if (colon == std::string::npos) continue;
            const std::string key = line.substr(2, colon - 2);
            const std::string value = line.substr(colon + 2);
            if (key == "command") trace.command = words(value);
            if (key == "status") trace.status = std::stoi(value);
            if (key == "message") trace.message = value;
        }
        traces.push_back(trace);
    }
    return traces;
}

TEST_F(HostProgramTest, FieldTracesReplayAsTheSitesRan) {
    const std::vector<FieldTrace> traces = fieldTraces();
    ASSERT_FALSE(traces.empty());
    for (const FieldTrace& trace : traces) {
        SCOPED_TRACE(trace.file);
        ASSERT_FALSE(trace.command.empty()) << "no '# command:' line";
        // Named as the system names the host folder's files.
        const fs::path copy = workspace.root() / fs::path(trace.file).filename();
        fs::copy_file(trace.file, copy, fs::copy_options::overwrite_existing);
        std::vector<std::string> args = {"--root",  systemPath(workspace.root()),
                                         "--lang",  "en",
                                         "replay",  systemPath(copy),
                                         "--speed", "0",
                                         "--"};
        args.insert(args.end(), trace.command.begin(), trace.command.end());
        const RunResult desk = run(args);
        EXPECT_EQ(desk.status, trace.status) << desk.out << desk.err;
        EXPECT_TRUE(contains(desk.out, " calls, same path")) << desk.out;
        if (!trace.message.empty()) {
            EXPECT_TRUE(contains(desk.err, trace.message)) << desk.err;
        }
    }
}

}  // namespace
}  // namespace vorn_test

// The plug-in's own log ([log] level): nothing at all while it is off, what
// each level promises and no more, the cap with its one previous file, a
// device folder it cannot write to, and no card data at any level.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <tuple>

#include "hardware_vorn/connection/reader_settings.h"
#include "hardware_vorn/diagnostics/plugin_log.h"
#include "held_open_file.h"
#include "host/services.h"
#include "log_lines.h"
#include "non_regular_files.h"
#include "platform/tooling.h"
#include "plugin_fixture.h"

namespace vorn_test {
namespace {

namespace fs = std::filesystem;

constexpr HW_CARD_TYPE kId = HW_CARD_ID_2ND;
constexpr HW_CARD_TYPE kEm = HW_CARD_EM;

// The level at which each kind of line is written: what the log promises
// a site at each level (docs/troubleshooting.md).
const std::map<std::string, int> kKindLevels = {
    {"log-started", 1},        {"log-stopped", 1},     {"library-path-not-built", 1},
    {"library-not-loaded", 1}, {"entry-missing", 1},   {"no-port-answered", 1},
    {"message-shown", 1},      {"photo-not-moved", 1}, {"not-initialised", 1},
    {"write-refused", 1},      {"write-failed", 1},    {"setting", 2},
    {"library-bound", 2},      {"port-skipped", 2},    {"port-opened", 2},
    {"port-closed", 2},        {"card-found", 2},      {"no-card", 2},
    {"photo-moved", 2},        {"event-raised", 2},    {"event-off", 2},
    {"block-written", 2},      {"vendor-init", 3},     {"vendor-read-identity", 3},
    {"identity-fields", 3},    {"vendor-beep", 3},     {"beep-silent", 3},
    {"vendor-reset", 3},       {"log-lines-lost", 1},  {"log-copied-aside", 1},
    {"log-emptied", 1},
};

// While it lives, every file move whose target ends in targetName is
// refused, in every module of the process.
class RefusedMoves {
  public:
    explicit RefusedMoves(std::string targetName) {
        platform::setFileRefusal(
            [this, targetName](platform::FileCall call, const std::string& target) {
                const bool refuse = call == platform::FileCall::Move &&
                                    target.size() >= targetName.size() &&
                                    target.compare(target.size() - targetName.size(),
                                                   targetName.size(), targetName) == 0;
                count_ += refuse;
                return refuse;
            });
    }
    ~RefusedMoves() { platform::setFileRefusal(nullptr); }
    RefusedMoves(const RefusedMoves&) = delete;
    RefusedMoves& operator=(const RefusedMoves&) = delete;

    int count() const { return count_; }

  private:
    std::atomic<int> count_{0};
};

std::string logConfig(int level, const std::string& rest = "") {
    return rest + "[log]\nlevel=" + std::to_string(level) + "\n";
}

// The operations of the tables below are run on the fixture from outside.
class LogTest : public PluginTest {
  public:
    using PluginTest::device;
    using PluginTest::ic;
    using PluginTest::workspace;

    fs::path logFile() const { return workspace.deviceDirectory() / vorn::log::kFileName; }
    fs::path previousFile() const {
        return workspace.deviceDirectory() / vorn::log::kPreviousFileName;
    }
    std::string logText() const { return readFile(logFile()); }
    bool readCard(HW_CARD_TYPE type, bool showMessages = true) {
        std::vector<std::string> fields;
        return reader2nd().readCard(fields, type, showMessages, 0);
    }
    int poll() {
        std::string number;
        return ic().read(number, kAskForNumber, false, nullptr, nullptr, 0, nullptr);
    }
    int write(std::uint8_t* data) {
        std::string unused;
        return ic().write(0, unused, 4, false, nullptr, data, 16, nullptr);
    }
};

// --- level 0 ------------------------------------------------------------------

class LogOffTest : public LogTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LogOffTest, CreatesNoFileWhateverTheReaderDoes) {
    start(GetParam(), std::string("em_card = 7\n") + kIdentityScenario);
    EXPECT_TRUE(readCard(kId));
    EXPECT_EQ(poll(), 0);
    std::uint8_t block[16] = {};
    EXPECT_EQ(write(block), 0);
    device().beep(300);
    EXPECT_FALSE(readCard(static_cast<HW_CARD_TYPE>(3)));
    device().terminate();
    workspace.removeReader();
    EXPECT_FALSE(device().initialize());

    EXPECT_FALSE(fs::exists(logFile()));
    EXPECT_FALSE(fs::exists(previousFile()));
}

INSTANTIATE_TEST_SUITE_P(Settings, LogOffTest,
                         ::testing::Values("", "[log]\nlevel=0\n", "[log]\nlevel=-2\n",
                                           "[log]\nlevel=off\n"));

// --- what each level writes ------------------------------------------------------

struct Operation {
    const char* name;
    std::string config;
    std::string scenario;
    bool initialiseFirst;  // the lines of the initialisation are not looked at
    std::function<void(LogTest&)> run;
    std::set<std::string> kinds;  // at level 3; lower levels keep those at or below
};

void PrintTo(const Operation& o, std::ostream* os) { *os << o.name; }

const std::set<std::string> kInitialised = {"log-started", "setting", "library-bound",
                                            "vendor-init", "port-opened"};

std::set<std::string> with(std::set<std::string> kinds, std::initializer_list<const char*> more) {
    kinds.insert(more.begin(), more.end());
    return kinds;
}

std::uint8_t gBlock[16] = {};

void initialise(LogTest& t) { t.device().initialize(); }
void initialiseWithoutReader(LogTest& t) {
    t.workspace.removeReader();
    t.device().initialize();
}

const Operation kOperations[] = {
    {"InitialiseAndTerminate", "", "", false,
     [](LogTest& t) {
         t.device().initialize();
         t.device().terminate();
     },
     with(kInitialised, {"port-closed", "log-stopped"})},
    {"PortClaimedElsewhere", "", "port = 1002\n", false,
     [](LogTest& t) {
         CHardwareMgr::Instance()->setUsbUsed(1001, true);
         t.device().initialize();
     },
     with(kInitialised, {"port-skipped", "port-closed", "log-stopped"})},
    {"FixedPort1000",
     "[port]\nfix=1000\n",
     "",
     false,
     initialise,
     {"log-started", "setting", "library-bound", "port-skipped", "no-port-answered",
      "message-shown"}},
    {"NoPortAnswers",
     "[Config]\nComPort=3\n[port]\nfix=5\n",
     "port = 9\n",
     false,
     initialise,
     {"log-started", "setting", "library-bound", "vendor-init", "no-port-answered",
      "message-shown"}},
    {"LibraryMissing",
     "",
     "",
     false,
     initialiseWithoutReader,
     {"log-started", "setting", "library-not-loaded", "message-shown"}},
    {"EntryMissing",
     "",
     "",
     false,
     [](LogTest& t) {
         t.workspace.installReader("without_VRN_Beep2");
         t.device().initialize();
     },
     {"log-started", "setting", "entry-missing", "message-shown"}},
    {"ReadBeforeInitialising",
     "",
     "",
     false,
     [](LogTest& t) {
         initialiseWithoutReader(t);
         t.readCard(kEm);
         t.poll();
         t.write(gBlock);
     },
     {"log-started", "setting", "library-not-loaded", "message-shown", "not-initialised",
      "beep-silent", "write-refused"}},
    {"EmCard",
     "",
     "em_card = 7\n",
     true,
     [](LogTest& t) { t.readCard(kEm); },
     {"card-found", "setting", "vendor-beep"}},
    {"IdentityCard",
     "",
     kIdentityScenario,
     true,
     [](LogTest& t) { t.readCard(kId); },
     {"vendor-read-identity", "card-found", "identity-fields", "photo-moved", "setting",
      "vendor-beep", "event-raised"}},
    {"IdentityCardEventOff",
     "[common]\nnotify_2nd_read_event=0\n",
     kIdentityScenario,
     true,
     [](LogTest& t) { t.poll(); },
     {"no-card", "vendor-read-identity", "card-found", "identity-fields", "photo-moved", "setting",
      "vendor-beep", "event-off"}},
    {"PhotoMissing",
     "",
     std::string(kIdentityScenario) + "photo = missing\n",
     true,
     [](LogTest& t) { t.readCard(kId); },
     {"vendor-read-identity", "card-found", "identity-fields", "photo-not-moved", "setting",
      "vendor-beep", "event-raised"}},
    {"PhotoMoveRefused",
     "",
     kIdentityScenario,
     true,
     [](LogTest& t) {
         fs::remove_all(t.workspace.imgDirectory());
         t.readCard(kId);
     },
     {"vendor-read-identity", "card-found", "identity-fields", "photo-not-moved", "setting",
      "vendor-beep", "event-raised"}},
    {"NoCardWithResets",
     "[Config]\nAwaysReset=1\nResetBeforeOP=1\n",
     "",
     true,
     [](LogTest& t) { t.poll(); },
     {"vendor-reset", "no-card", "vendor-read-identity"}},
    {"NoCardWithMessage",
     "",
     "",
     true,
     [](LogTest& t) { t.readCard(kId); },
     {"vendor-read-identity", "no-card", "setting", "vendor-beep", "message-shown"}},
    {"BeepSwitchedOff",
     "[Config]\nbeep-enabled=0\n",
     "",
     true,
     [](LogTest& t) { t.device().beep(300); },
     {"setting", "beep-silent"}},
    {"WriteAnswered",
     "",
     "write_result = 1\n",
     true,
     [](LogTest& t) { t.write(gBlock); },
     {"block-written"}},
    {"WriteFailed",
     "",
     "write_result = 0\n",
     true,
     [](LogTest& t) { t.write(gBlock); },
     {"write-failed"}},
    {"Password",
     "",
     "",
     true,
     [](LogTest& t) {
         std::string unused;
         t.ic().password(0, unused, 4, false, nullptr, nullptr);
     },
     {"message-shown"}},
};

using LevelCase = std::tuple<Operation, int>;

class LogLevelTest : public LogTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LogLevelTest, WritesTheKindsOfItsLevelAndNoOthers) {
    const auto& [operation, level] = GetParam();
    workspace.writeConfig(logConfig(level, operation.config));
    workspace.writeScenario("port = 1001\n" + operation.scenario);
    if (operation.initialiseFirst) {
        ASSERT_TRUE(initializeAndClear());
    }
    const std::size_t before = logLines(logFile()).size();

    operation.run(*this);
    device().terminate();  // writes nothing when the device is not initialised

    std::set<std::string> expected;
    for (const std::string& kind : operation.kinds) {
        ASSERT_EQ(kKindLevels.count(kind), 1u) << kind;
        if (kKindLevels.at(kind) <= level) expected.insert(kind);
    }
    const std::vector<LogLine> lines = logLines(logFile());
    std::set<std::string> seen;
    for (std::size_t i = before; i < lines.size(); ++i) {
        const LogLine& line = lines[i];
        if (operation.initialiseFirst && (line.kind == "port-closed" || line.kind == "log-stopped"))
            continue;  // the termination of the initialisation above
        seen.insert(line.kind);
        ASSERT_EQ(kKindLevels.count(line.kind), 1u) << line.kind;
        EXPECT_EQ(line.level, kKindLevels.at(line.kind)) << line.kind;
    }
    EXPECT_EQ(seen, expected);
}

// The operation's name and the level, e.g. "EmCard_2".
std::string levelCaseName(const ::testing::TestParamInfo<LevelCase>& info) {
    return std::string(std::get<0>(info.param).name) + "_" +
           std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Operations, LogLevelTest,
                         ::testing::Combine(::testing::ValuesIn(kOperations),
                                            ::testing::Values(1, 2, 3)),
                         levelCaseName);

TEST_F(LogTest, NamesMessagesByCodeAndPortsAndPhotoByValue) {
    workspace.writeConfig(logConfig(2));
    workspace.writeScenario("port = 1003\n" + std::string(kIdentityScenario));
    CHardwareMgr::Instance()->setUsbUsed(1002, true);
    ASSERT_TRUE(device().initialize());
    EXPECT_FALSE(readCard(static_cast<HW_CARD_TYPE>(3)));
    EXPECT_TRUE(readCard(kId));
    device().terminate();

    std::vector<std::string> shown;
    for (const LogLine& line : logLines(logFile())) {
        if (line.kind == "port-skipped" || line.kind == "port-opened" ||
            line.kind == "port-closed" || line.kind == "message-shown" ||
            line.kind == "photo-moved") {
            shown.push_back(line.kind + line.pairs);
        }
    }
    EXPECT_EQ(shown,
              (std::vector<std::string>{
                  "port-skipped port=1002 reason=\"claimed\"",
                  "port-opened port=1003",
                  "message-shown code=169",
                  "photo-moved name=\"" + photoNameWith("110105**********2X") + "\" result=0",
                  "port-closed port=1003",
              }));
}

// Host code runs with the lines noted before it already in the file: event
// 1002's listener finds the read's lines, a box the line that names it.
TEST_F(LogTest, HostCodeFindsTheLinesNotedBeforeItInTheFile) {
    start(logConfig(2), kIdentityScenario);
    const auto kindsInFile = [this] {
        std::set<std::string> kinds;
        for (const LogLine& line : logLines(logFile())) kinds.insert(line.kind);
        return kinds;
    };
    std::set<std::string> atEvent;
    const int listener = CEventManager::Instance()->subscribe([&](int event, std::intptr_t, void*) {
        if (event == 1002) atEvent = kindsInFile();
    });
    std::set<std::string> atBox;
    host_seam::setMessageBoxDisplay([&](const std::string&, unsigned int, unsigned int) {
        atBox = kindsInFile();
        return 1;
    });
    EXPECT_TRUE(readCard(kId));
    workspace.writeScenario("port = 1001\n");
    EXPECT_FALSE(readCard(kId));
    CEventManager::Instance()->unsubscribe(listener);

    for (const char* kind : {"card-found", "photo-moved", "event-raised"}) {
        EXPECT_EQ(atEvent.count(kind), 1u) << kind;
    }
    for (const char* kind : {"no-card", "message-shown"}) {
        EXPECT_EQ(atBox.count(kind), 1u) << kind;
    }
}

// --- the cap -------------------------------------------------------------------

TEST_F(LogTest, AppendsUntilTheCapThenKeepsTheFullFileAsThePreviousOne) {
    writeFile(logFile(), "an earlier line\r\n");
    workspace.writeConfig(logConfig(1));
    ASSERT_TRUE(device().initialize());
    device().terminate();
    const std::vector<std::string> appended = rawLogLines(logFile());
    ASSERT_EQ(appended.size(), 4u);  // the earlier line, started, stopped, and the end
    EXPECT_EQ(appended[0], "an earlier line\r");
    EXPECT_EQ(parseLogLine(appended[1]).value_or(LogLine{}).kind, "log-started");
    EXPECT_EQ(parseLogLine(appended[2]).value_or(LogLine{}).kind, "log-stopped");
    EXPECT_FALSE(fs::exists(previousFile()));

    writeFile(previousFile(), "the file before the full one\r\n");
    const std::string full(vorn::log::kFileCap - 10, 'x');
    writeFile(logFile(), full);
    ASSERT_TRUE(device().initialize());
    device().terminate();

    EXPECT_EQ(readFile(previousFile()), full);
    const std::vector<LogLine> lines = logLines(logFile());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].kind, "log-started");
    EXPECT_EQ(lines[1].kind, "log-stopped");
}

TEST_F(LogTest, LinesGoOnWholeInTheNewFileWhenTheCapIsReachedMidway) {
    // Room for a few lines of the initialisation, not for all of them.
    const std::string earlier(vorn::log::kFileCap - 300, 'x');
    writeFile(logFile(), earlier.substr(2) + "\r\n");
    workspace.writeConfig(logConfig(3));
    ASSERT_TRUE(device().initialize());
    device().terminate();

    const std::string previous = readFile(previousFile());
    ASSERT_EQ(previous.rfind(earlier.substr(2) + "\r\n", 0), 0u);
    writeFile(previousFile(), previous.substr(earlier.size()));
    std::vector<LogLine> lines = logLines(previousFile());
    const std::vector<LogLine> after = logLines(logFile());
    ASSERT_FALSE(lines.empty());
    ASSERT_FALSE(after.empty());
    lines.insert(lines.end(), after.begin(), after.end());
    EXPECT_EQ(lines.front().kind, "log-started");
    EXPECT_EQ(lines.back().kind, "log-stopped");
    // Every key read at initialisation but the log's own level, read before
    // the log starts: none lost at the change of file.
    const auto logged = std::count_if(std::begin(vorn::kSettings), std::end(vorn::kSettings),
                                      [](const vorn::Setting& s) {
                                          return s.when == vorn::ReadWhen::EveryInitialisation &&
                                                 &s != &vorn::kSettings[vorn::kLogLevel];
                                      });
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const LogLine& line) { return line.kind == "setting"; }),
              logged);
    EXPECT_LE(previous.size(), vorn::log::kFileCap);
}

// The cap is the largest size the file may have: a line that fills it to
// the cap exactly still goes into it.
TEST_F(LogTest, ALineThatFillsTheFileToTheCapExactlyStaysInIt) {
    workspace.writeConfig(logConfig(1));
    ASSERT_TRUE(device().initialize());
    device().terminate();
    // The first line of a start, which the next start writes as long again.
    const std::vector<std::string> lines = rawLogLines(logFile());
    ASSERT_FALSE(lines.empty());
    ASSERT_EQ(parseLogLine(lines[0]).value_or(LogLine{}).kind, "log-started");
    const std::size_t started = lines[0].size() + 1;  // with its "\n"
    const std::string earlier = std::string(vorn::log::kFileCap - started - 2, 'x') + "\r\n";
    writeFile(logFile(), earlier);

    ASSERT_TRUE(device().initialize());
    device().terminate();
    // The stop's line no longer fits: the full file is the previous one.
    const std::string previous = readFile(previousFile());
    EXPECT_EQ(previous.size(), vorn::log::kFileCap);
    ASSERT_EQ(previous.rfind(earlier, 0), 0u);
    const std::string last = previous.substr(earlier.size());
    EXPECT_EQ(parseLogLine(last.substr(0, last.size() - 1)).value_or(LogLine{}).kind, "log-started")
        << last;
}

TEST_F(LogTest, AFullFileThatCannotBeKeptStartsAgainEmptyAndSaysSo) {
    // A folder in the previous file's place: the full file can neither
    // replace it nor be copied into it.
    writeFile(previousFile() / "held", "held");
    writeFile(logFile(), std::string(vorn::log::kFileCap - 10, 'x'));
    workspace.writeConfig(logConfig(1));
    ASSERT_TRUE(device().initialize());
    device().terminate();

    EXPECT_LE(fs::file_size(logFile()), vorn::log::kFileCap);
    const std::vector<LogLine> lines = logLines(logFile());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].kind, "log-emptied");
    EXPECT_EQ(lines[0].pairs, " reason=\"cannot keep\"");
    EXPECT_EQ(lines[1].kind, "log-started");
}

// A tail that shares reading and writing but not deletion: the full file
// cannot be renamed, and its lines are kept by a copy.
TEST_F(LogTest, AFullFileHeldOpenByAnotherProgramKeepsItsLinesAsThePreviousOne) {
    const std::string full = std::string(vorn::log::kFileCap - 30, 'x') + "\r\n";
    writeFile(logFile(), full);
    workspace.writeConfig(logConfig(1));
    {
        const HeldOpenFile tail(logFile());
        ASSERT_TRUE(tail.held());
        ASSERT_TRUE(device().initialize());
        device().terminate();
    }
    EXPECT_EQ(readFile(previousFile()), full);
    const std::vector<LogLine> lines = logLines(logFile());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().kind, "log-stopped");
    EXPECT_LE(fs::file_size(logFile()), vorn::log::kFileCap);
}

// The full file cannot be renamed: the move is refused, as Windows refuses
// it while another program holds the file open without sharing its
// deletion. Its lines are copied aside in place of the older previous file,
// so the two files stay within twice the cap, and the new file first says
// why its older lines are there.
TEST_F(LogTest, AFullFileThatCannotBeRenamedIsCopiedAsideInPlaceOfTheOlderPreviousOne) {
    const std::string full = std::string(vorn::log::kFileCap - 30, 'x') + "\r\n";
    writeFile(logFile(), full);
    writeFile(previousFile(), std::string(vorn::log::kFileCap - 30, 'o') + "\r\n");
    workspace.writeConfig(logConfig(1));
    const RefusedMoves refused(vorn::log::kPreviousFileName);
    ASSERT_TRUE(device().initialize());
    device().terminate();

    EXPECT_GE(refused.count(), 1);
    EXPECT_EQ(readFile(previousFile()), full);
    std::vector<std::string> kinds;
    for (const LogLine& line : logLines(logFile())) kinds.push_back(line.kind);
    EXPECT_EQ(kinds, (std::vector<std::string>{"log-copied-aside", "log-started", "log-stopped"}));
    EXPECT_EQ(logLines(logFile()).front().pairs, " reason=\"cannot rename\"");
    EXPECT_LE(fs::file_size(logFile()) + fs::file_size(previousFile()), 2 * vorn::log::kFileCap);
}

// A link under either name of the log points out of the device folder: the
// file it names is never written. The log then goes without a file, or,
// at the previous name, the link is replaced.
class LinkedLogTest : public LogTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LinkedLogTest, NeverWritesThroughALink) {
    const fs::path outside = workspace.root() / "outside.txt";
    writeFile(outside, "site data\r\n");
    const fs::path name = workspace.deviceDirectory() / GetParam();
    std::error_code noLinks;
    fs::create_symlink(outside, name, noLinks);
    // A link that the library's own status does not see (wine's, under the
    // MSVC standard library) cannot be checked afterwards: as if none.
    if (noLinks || !fs::is_symlink(name)) GTEST_SKIP() << "no symbolic links here";
    // A full log, so that the previous name is used.
    if (name == previousFile()) writeFile(logFile(), std::string(vorn::log::kFileCap - 10, 'x'));
    workspace.writeConfig(logConfig(3));
    workspace.writeScenario("port = 1001\n" + std::string(kIdentityScenario));

    ASSERT_TRUE(device().initialize());
    EXPECT_TRUE(readCard(kId));
    device().terminate();

    EXPECT_EQ(readFile(outside), "site data\r\n");
    if (name == logFile()) {
        EXPECT_TRUE(fs::is_symlink(logFile()));
    }
}

INSTANTIATE_TEST_SUITE_P(Names, LinkedLogTest,
                         ::testing::Values(vorn::log::kFileName, vorn::log::kPreviousFileName),
                         [](const auto& info) {
                             return std::string(info.param == std::string(vorn::log::kFileName)
                                                    ? "Log"
                                                    : "PreviousLog");
                         });

// --- why a photo was not moved ---------------------------------------------------

struct PhotoNotMoved {
    const char* name;
    std::function<std::string(LogTest&)> scenario;  // after the identity card
    std::string pairs;
};

void PrintTo(const PhotoNotMoved& p, std::ostream* os) { *os << p.name; }

const std::string kMaskedPhoto = " name=\"" + photoNameWith("110105**********2X") + "\"";

fs::path fileInDeviceFolder(LogTest& t, const char* name, const std::string& bytes) {
    const fs::path file = t.workspace.deviceDirectory() / name;
    writeFile(file, bytes);
    return file;
}

std::string photoPathLine(const fs::path& path) { return "photo_path = " + path.string() + "\n"; }

const PhotoNotMoved kPhotosNotMoved[] = {
    {"NoSource", [](LogTest&) { return std::string("photo_path =\n"); },
     kMaskedPhoto + " reason=\"no source\""},
    {"NoSuchFile", [](LogTest&) { return std::string("photo = missing\n"); },
     kMaskedPhoto + " reason=\"no such file\""},
    {"NotABitmap",
     [](LogTest& t) { return photoPathLine(fileInDeviceFolder(t, "photo.txt", "not a photo")); },
     kMaskedPhoto + " reason=\"not a bitmap\""},
    {"ALink",
     [](LogTest& t) {
         const fs::path bitmap = fileInDeviceFolder(t, "photo.bmp", "BM a bitmap");
         const fs::path link = t.workspace.deviceDirectory() / "link.bmp";
         std::error_code noLinks;
         fs::create_symlink(bitmap, link, noLinks);
         return noLinks || !fs::is_symlink(link) ? std::string() : photoPathLine(link);
     },
     kMaskedPhoto + " reason=\"a link\""},
    {"MoveRefused",
     [](LogTest& t) {
         fs::remove_all(t.workspace.imgDirectory());
         return std::string();
     },
     kMaskedPhoto + " reason=\"move refused\" result=-1"},
};

class PhotoNotMovedTest : public LogTest, public ::testing::WithParamInterface<PhotoNotMoved> {};

TEST_P(PhotoNotMovedTest, TellsWhy) {
    const PhotoNotMoved& photo = GetParam();
    const std::string scenario = photo.scenario(*this);
    if (std::string(photo.name) == "ALink" && scenario.empty()) {
        GTEST_SKIP() << "no symbolic links here";
    }
    start(logConfig(1), std::string(kIdentityScenario) + scenario);
    EXPECT_TRUE(readCard(kId));
    device().terminate();

    std::vector<std::string> notMoved;
    for (const LogLine& line : logLines(logFile())) {
        if (line.kind == "photo-not-moved") notMoved.push_back(line.pairs);
    }
    EXPECT_EQ(notMoved, std::vector<std::string>{photo.pairs});
}

INSTANTIATE_TEST_SUITE_P(Reasons, PhotoNotMovedTest, ::testing::ValuesIn(kPhotosNotMoved),
                         [](const auto& info) { return std::string(info.param.name); });

// --- a log that cannot be written ------------------------------------------------

class UnwritableLogTest;

struct Unwritable {
    std::string name;
    std::function<void(UnwritableLogTest&)> make;
    bool byPermissions = false;  // which root, and some systems, do not keep
};

void PrintTo(const Unwritable& u, std::ostream* os) { *os << u.name; }

class UnwritableLogTest : public LogTest, public ::testing::WithParamInterface<Unwritable> {
  public:
    // What stands under the log's name; a FIFO with no reader would hold an
    // open that waits for one, under the reader lock.
    std::unique_ptr<NonRegularFile> nonRegularFile;

  protected:
    ~UnwritableLogTest() override {
        platform::setFileRefusal(nullptr);
        nonRegularFile.reset();
        std::error_code ignored;
        fs::permissions(workspace.deviceDirectory(), fs::perms::owner_all, fs::perm_options::add,
                        ignored);
    }
};

std::vector<Unwritable> unwritableLogs() {
    std::vector<Unwritable> ways = {
        {"LogNameTakenByAFolder",
         [](UnwritableLogTest& t) { fs::create_directories(t.logFile() / "held"); }},
        {"DeviceFolderReadOnly",
         [](UnwritableLogTest& t) {
             fs::permissions(
                 t.workspace.deviceDirectory(),
                 fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                 fs::perm_options::remove);
         },
         true},
        // No file can be made in the folder, as on a read-only volume, also
        // for root: refused by the file hook.
        {"DeviceFolderRefusesNewFiles",
         [](UnwritableLogTest& t) {
             platform::setFileRefusal(
                 [folder = t.workspace.folder()](platform::FileCall call, const std::string& path) {
                     return call == platform::FileCall::OpenForAppend &&
                            fs::path(path).parent_path().filename() == folder;
                 });
         }},
    };
    for (NonRegularFileKind kind : nonRegularFileKinds()) {
        ways.push_back({std::string("LogNameTakenByA") + nonRegularFileName(kind),
                        [kind](UnwritableLogTest& t) {
                            t.nonRegularFile = std::make_unique<NonRegularFile>(kind, t.logFile());
                        }});
    }
    return ways;
}

TEST_P(UnwritableLogTest, LeavesTheReaderWorkingAndSaysNothing) {
    workspace.writeConfig(logConfig(3));
    workspace.writeScenario("port = 1001\nem_card = 7\n" + std::string(kIdentityScenario));
    GetParam().make(*this);
    const fs::path probe = workspace.deviceDirectory() / "probe";
    if (GetParam().byPermissions) {
        writeFile(probe, "x");
        if (fs::exists(probe)) {
            fs::remove(probe);
            GTEST_SKIP() << "this user writes to read-only folders";
        }
    }

    ASSERT_TRUE(device().initialize());
    EXPECT_TRUE(readCard(kId));
    EXPECT_EQ(poll(), 0);
    device().terminate();
    ASSERT_TRUE(device().initialize());
    device().terminate();

    EXPECT_TRUE(boxes().empty());
    EXPECT_FALSE(fs::is_regular_file(logFile()));
}

INSTANTIATE_TEST_SUITE_P(Ways, UnwritableLogTest, ::testing::ValuesIn(unwritableLogs()),
                         [](const auto& info) { return info.param.name; });

// --- no card data -------------------------------------------------------------------

class LogPrivacyTest : public LogTest, public ::testing::WithParamInterface<int> {};

TEST_P(LogPrivacyTest, HoldsNoFieldTextNoCardNumberAndNoWrittenData) {
    start(logConfig(GetParam()),
          std::string(kEmCardScenario) + kMifareCardScenario + kIdentityScenario);
    EXPECT_TRUE(readCard(kId));
    EXPECT_TRUE(readCard(kEm));
    EXPECT_TRUE(readCard(HW_CARD_MIFARE));
    EXPECT_EQ(poll(), 0);
    workspace.writeScenario("port = 1001\n" + std::string(kIdentityScenario));
    EXPECT_EQ(poll(), 0);
    std::uint8_t block[16] = {'S', 'E', 'C', 'R', 'E', 'T', 'D', 'A', 'T', 'A'};
    EXPECT_EQ(write(block), 0);
    // The photo not moved, for want of a photo and with the move refused.
    workspace.writeScenario("port = 1001\nphoto = missing\n" + std::string(kIdentityScenario));
    EXPECT_TRUE(readCard(kId));
    workspace.writeScenario("port = 1001\n" + std::string(kIdentityScenario));
    fs::remove_all(workspace.imgDirectory());
    EXPECT_TRUE(readCard(kId));
    device().terminate();

    const std::string text = logText();
    ASSERT_FALSE(text.empty());
    std::vector<std::string> secrets = {kEmCardNumber, kMifareCardNumber, "SECRETDATA", "19491231"};
    for (const std::string& field : identityFieldsUtf8()) {
        if (!field.empty()) secrets.push_back(platform::utf8ToCp936(field));
    }
    for (const std::string& secret : secrets) {
        EXPECT_EQ(text.find(secret), std::string::npos) << platform::cp936ToUtf8(secret);
    }
    // The photo is named with the number masked.
    std::size_t photoLines = 0;
    for (const LogLine& line : logLines(logFile())) {
        if (line.kind.rfind("photo-", 0) != 0) continue;
        ++photoLines;
        EXPECT_EQ(line.pairs.rfind(" name=\"" + photoNameWith("110105**********2X") + "\"", 0), 0u)
            << line.pairs;
    }
    EXPECT_EQ(photoLines, GetParam() == 1 ? 2u : 4u);
}

INSTANTIATE_TEST_SUITE_P(Levels, LogPrivacyTest, ::testing::Values(1, 2, 3));

}  // namespace
}  // namespace vorn_test

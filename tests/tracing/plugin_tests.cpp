// The plug-in, loaded as a host loads it, working through the tracing
// library: the host's results are those of the reader itself, and the
// trace is the reader's own, line for line.
#include <gtest/gtest.h>

#include <algorithm>

#include "non_regular_files.h"
#include "platform/platform.h"
#include "plugin/expected_texts.h"
#include "tracing_fixture.h"

namespace tracing_test {
namespace {

namespace fs = std::filesystem;

// A relative name, so the photo is looked for in the host's current folder.
constexpr const char* kPhotoName = vorn_test::kIdentityPhotoName;
constexpr int kBaud = 115200;

bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Every port the plug-in searches, each refused with the note.
std::vector<std::string> refusedSearch(const std::string& note) {
    // The full list is 32 lines: 1001 to 1016 first, then 1 to 16. It therefore ends with port 16,
    // the line SettingTest expects last when the real library is not reached.
    std::vector<std::string> lines;
    auto refuse = [&](int port) {
        // The note follows the result directly and so must bring its own leading blank, as in
        // "VRN_Init(1001,115200) = 0 [real library missing]".
        lines.push_back("VRN_Init(" + std::to_string(port) + "," + std::to_string(kBaud) + ") = 0" +
                        note);
    };
    for (int port = 1001; port <= 1016; ++port) refuse(port);
    for (int port = 1; port <= 16; ++port) refuse(port);
    return lines;
}

constexpr const char* kSessionScenario = "port = 1001\n";

// A host's session with an identity card on the reader: initialise, read it
// through readCard and through the IC poll, write a block, beep, terminate.
void runHostSession(vorn_test::LoadedPlugin& plugin, vorn_test::EventRecorder& events) {
    // One recorder may serve two sessions, as in PluginMakesTheSameCallsAsWithTheReaderAlone;
    // without this the count of two events at the end would fail in the second.
    events.events.clear();
    IHardware& device = plugin.device();
    // A failed ASSERT leaves only this function, not the test that called it, so the caller still
    // goes on to compare traces.
    ASSERT_TRUE(device.initialize());

    std::vector<std::string> fields;
    ASSERT_TRUE(plugin.reader2nd().readCard(fields, HW_CARD_ID_2ND, true, 0));
    ASSERT_EQ(fields.size(), 13u);
    // The plug-in gives its texts in code page 936, so the UTF-8 literal is converted before the
    // comparison.
    EXPECT_EQ(fields[0], platform::utf8ToCp936("张三"));
    EXPECT_EQ(fields[4], kIdentityNumber);
    EXPECT_EQ(plugin.reader2nd().getHeadFileName(), kPhotoName);
    EXPECT_TRUE(fs::exists(platform::nativePath(kPhotoName)));

    std::string number;
    // The same card read by the other interface: success is 0 here, where readCard returns true,
    // and the number must equal fields[4].
    EXPECT_EQ(plugin.ic().read(number, -1, false, nullptr, nullptr, 0, nullptr), 0);
    EXPECT_EQ(number, kIdentityNumber);
    std::uint8_t block[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                              0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F};
    std::string data;
    // The bytes travel in block with their length, while data stays empty. Block number 5 and the
    // bytes come out in the trace as VRN_WriteMefire(5,0001...0e0f).
    EXPECT_EQ(plugin.ic().write(1, data, 5, false, nullptr, block, 16, nullptr), 0);
    // The plug-in turns 300 into 3 for the entry, which the trace shows as VRN_Beep2(3).
    device.beep(300);
    device.terminate();

    // The session must raise exactly two events, the first with the same fields that readCard
    // returned.
    ASSERT_EQ(events.events.size(), 2u);
    EXPECT_EQ(events.events[0].fields, fields);
}

using ThroughThePlugin = TracingTest;

TEST_F(ThroughThePlugin, HostSessionWorksAndItsTraceIsTheReadersOwn) {
    installRealReader(kMakerFolderReal, std::string(kSessionScenario) + identityCard());
    writeSettings(kMakerFolderSetting);
    runHostSession(plugin(), events);

    const std::vector<std::string> traced = tracingTrace();
    // Equality alone would also hold for two empty traces, so the lines after it check that there
    // is a trace and that it holds the calls of the session.
    EXPECT_EQ(traced, realTrace(kMakerFolderReal));
    // Has to be an ASSERT: front() and back() on an empty vector are undefined.
    ASSERT_FALSE(traced.empty());
    EXPECT_EQ(traced.front(), "VRN_Init(1001,115200) = 1");
    EXPECT_TRUE(contains(traced, "VRN_ReadMefire(255) = 1"));
    EXPECT_TRUE(contains(traced, "VRN_WriteMefire(5,000102030405060708090a0b0c0d0e0f) = 1"));
    EXPECT_TRUE(contains(traced, "VRN_Beep2(3) = 1"));
    EXPECT_EQ(traced.back(), "VRN_Close(1001) = 1");
    EXPECT_TRUE(boxes().empty());
}

TEST_F(ThroughThePlugin, PluginMakesTheSameCallsAsWithTheReaderAlone) {
    const std::string scenario = std::string(kSessionScenario) + identityCard();
    installRealReader(kMakerFolderReal, scenario);
    writeSettings(kMakerFolderSetting);
    runHostSession(plugin(), events);
    unloadPlugin();
    // The reader's claim on 1001 outlives its load: the second session is a
    // host of its own.
    CHardwareMgr::Instance()->reset();

    std::vector<std::string> alone;
    {
        vorn_test::DeviceWorkspace reference;
        reference.installReader();
        reference.writeScenario(scenario);
        reference.writeConfig("");
        vorn_test::LoadedPlugin direct(reference.folder());
        ASSERT_TRUE(direct.loaded()) << direct.error();
        runHostSession(direct, events);
        direct.unload();
        alone = reference.trace();
    }
    EXPECT_FALSE(alone.empty());
    EXPECT_EQ(tracingTrace(), alone);
}

TEST_F(ThroughThePlugin, RealLibraryUnderTheDefaultNameBesideIt) {
    // Both libraries append to the one trace.log of the folder: the reader
    // writes its line during the call, the tracing library right after.
    installRealReader(kDefaultRealName, "port = 1002\n");
    // The reader answers on 1002 only, so the search is refused at 1001 and succeeds at the next
    // port. With the close that makes three calls, each of them twice in the shared trace.
    ASSERT_TRUE(plugin().device().initialize());
    plugin().device().terminate();
    EXPECT_EQ(tracingTrace(),
              (std::vector<std::string>{"VRN_Init(1001,115200) = 0", "VRN_Init(1001,115200) = 0",
                                        "VRN_Init(1002,115200) = 1", "VRN_Init(1002,115200) = 1",
                                        "VRN_Close(1002) = 1", "VRN_Close(1002) = 1"}));
}

// --- the real library or one of its entries missing ------------------------

struct UnreachableCase {
    const char* name;
    const char* variant;  // null: no real library at all
    // The ending the tracing library adds to a line when it could not forward the call; it differs
    // for a missing library and a missing entry.
    const char* note;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const UnreachableCase& c, std::ostream* out) { *out << c.name; }

class UnreachableInitTest : public TracingTest,
                            public ::testing::WithParamInterface<UnreachableCase> {};

// To the plug-in the tracing library looks like a reader's library whose ports all refuse, so the
// search runs to its end and the host sees one message box, not one for each port.
TEST_P(UnreachableInitTest, BindingSucceedsButEveryPortFailsWithMessage130) {
    const UnreachableCase& c = GetParam();
    if (c.variant != nullptr) installRealReader(kMakerFolderReal, "port = 1001\n", c.variant);
    writeSettings(kMakerFolderSetting);

    EXPECT_FALSE(plugin().device().initialize());

    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, vorn_test::kText130);
    EXPECT_EQ(tracingTrace(), refusedSearch(c.note));
    // A failed initialisation must let go of the library without a call to terminate.
    EXPECT_FALSE(platform::isLibraryLoaded(tracingLibrary().string()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreachableInitTest,
    ::testing::Values(UnreachableCase{"NoRealLibrary", nullptr, " [real library missing]"},
                      UnreachableCase{"RealLibraryWithoutInit", "without_VRN_Init",
                                      " [real entry missing]"}),
    [](const auto& info) { return std::string(info.param.name); });

struct MissingEntryCase {
    const char* name;
    const char* variant;
    // Added after "port = 1001\n", which the test supplies itself so that initialisation succeeds
    // in each case.
    const char* scenario;
    // Runs one host operation; true when it gave the expected answer.
    bool (*operation)(vorn_test::LoadedPlugin& plugin);
    // Only the lines the operation itself causes; the test clears the trace after initialising.
    std::vector<std::string> trace;
};

void PrintTo(const MissingEntryCase& c, std::ostream* out) { *out << c.name; }

// The twelve bytes not named are zero, which gives deadbeef followed by 24 zeros in the trace
// line.
std::uint8_t kBlock[16] = {0xDE, 0xAD, 0xBE, 0xEF};

const MissingEntryCase kMissingEntryCases[] = {
    {"Beep2",
     "without_VRN_Beep2",
     "",
     [](vorn_test::LoadedPlugin& p) { return p.device().beep(300) == 0; },
     {"VRN_Beep2(3) = 0 [real entry missing]"}},
    {"ReadMefireFailsWithMinus1",
     "without_VRN_ReadMefire",
     identityCard(),
     [](vorn_test::LoadedPlugin& p) {
         std::vector<std::string> fields;
         // Expects false: the entry's -1 must reach the host as a read that found no card, not as
         // a success.
         return !p.reader2nd().readCard(fields, HW_CARD_ID_2ND, false, 0);
     },
     {"VRN_ReadMefire(255) = -1 [real entry missing]"}},
    {"LookupCard",
     "without_VRN_LookupCard",
     "em_card = 7\n",
     [](vorn_test::LoadedPlugin& p) {
         std::vector<std::string> fields;
         // A card is there (em_card = 7), but the lookup cannot reach it. The plug-in then tries
         // VRN_ReadMefire(255), which this variant of the reader still has, so that second line
         // carries the reader's own 0 and no note.
         return !p.reader2nd().readCard(fields, HW_CARD_EM, false, 0);
     },
     {"VRN_LookupCard(2) = 0 [real entry missing]", "VRN_ReadMefire(255) = 0"}},
    {"WriteMefire",
     "without_VRN_WriteMefire",
     "",
     [](vorn_test::LoadedPlugin& p) {
         std::string data;
         // The entry fails with 0, but the plug-in's write reports failure as -1; its 0 means
         // success, as in runHostSession.
         return p.ic().write(1, data, 5, false, nullptr, kBlock, 16, nullptr) == -1;
     },
     {"VRN_WriteMefire(5,deadbeef000000000000000000000000) = 0 [real entry missing]"}},
};

class MissingEntryTest : public TracingTest,
                         public ::testing::WithParamInterface<MissingEntryCase> {};

TEST_P(MissingEntryTest, CallFailsAndItsLineSaysWhy) {
    const MissingEntryCase& c = GetParam();
    // The variant lacks one entry only, so VRN_Init still works and the failure appears at the
    // operation, not at the start.
    installRealReader(kMakerFolderReal, std::string("port = 1001\n") + c.scenario, c.variant);
    writeSettings(kMakerFolderSetting);
    ASSERT_TRUE(plugin().device().initialize());
    // Drops the line of VRN_Init, which c.trace does not list.
    workspace.clearTrace();

    EXPECT_TRUE(c.operation(plugin()));
    EXPECT_EQ(tracingTrace(), c.trace);
}

INSTANTIATE_TEST_SUITE_P(Entries, MissingEntryTest, ::testing::ValuesIn(kMissingEntryCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the library setting ------------------------------------------------------

struct SettingCase {
    const char* name;
    const char* settings;  // null: no tracing.ini; "{folder}" is the device folder
    // Where the test puts the reader, which need not be where the settings point: in
    // NamedFileMissing it lies under the default name while the settings name absent.dll.
    const char* realAt;    // relative to the device folder
    // False means that initialisation must fail. A named file that is missing is not replaced by
    // the default, even when a reader lies there.
    bool reached;
};

void PrintTo(const SettingCase& c, std::ostream* out) { *out << c.name; }

// Each row varies one thing: where the file lies, how the path is written, or how the ini text is
// read. With FirstKeyWins, taking the second key would name absent.dll and fail.
const SettingCase kSettingCases[] = {
    {"NoSettingsFile", nullptr, kDefaultRealName, true},
    {"SubfolderWithBackslashes", "[trace]\nlibrary=maker\\ThirdInOne.dll\n", kMakerFolderReal,
     true},
    {"OtherNameWithSlashes", "[trace]\nlibrary = maker/VRN.dll\n", "maker/VRN.dll", true},
    {"ParentFolder", "[trace]\nlibrary = ..\\maker\\VRN.dll\n", "../maker/VRN.dll", true},
    {"NamesIgnoreCase", "[TRACE]\r\nLIBRARY=VRN.dll\r\n", "VRN.dll", true},
    {"QuotedWithBlanks", "; the maker's\n[ trace ]\nlibrary = \"maker dir\\VRN.dll\"\n",
     "maker dir/VRN.dll", true},
    {"AbsolutePath", "[trace]\nlibrary = {folder}/maker/VRN.dll\n", "maker/VRN.dll", true},
    {"FirstKeyWins", "[trace]\nlibrary=VRN.dll\nlibrary=absent.dll\n", "VRN.dll", true},
    {"EmptyValueMeansTheDefault", "[trace]\nlibrary=\n", kDefaultRealName, true},
    {"KeyOfAnotherSectionIsIgnored", "[other]\nlibrary=VRN.dll\n", kDefaultRealName, true},
    {"NamedFileMissing", "[trace]\nlibrary=absent.dll\n", kDefaultRealName, false},
    // Relative to the tracing library's folder, not to the host's.
    {"NotRelativeToTheCurrentFolder", "[trace]\nlibrary=VRN.dll\n", "../../VRN.dll", false},
};

class SettingTest : public TracingTest, public ::testing::WithParamInterface<SettingCase> {};

std::string withFolder(std::string text, const fs::path& folder) {
    const std::string marker = "{folder}";
    const std::size_t at = text.find(marker);
    // Replaces the first marker only, and a text without one is returned as it came. AbsolutePath
    // is the row that uses it, since the folder is known only when the test runs.
    if (at != std::string::npos) text.replace(at, marker.size(), folder.string());
    return text;
}

TEST_P(SettingTest, NamesTheRealLibrary) {
    const SettingCase& c = GetParam();
    installRealReader(c.realAt, "port = 1001\n");
    if (c.settings != nullptr) writeSettings(withFolder(c.settings, workspace.deviceDirectory()));

    EXPECT_EQ(plugin().device().initialize(), c.reached);
    const std::vector<std::string> traced = tracingTrace();
    ASSERT_FALSE(traced.empty());
    // The last line tells the outcomes apart: a reached reader accepts the first port, 1001, while
    // a missing one is refused through the whole search, which ends at port 16.
    EXPECT_EQ(traced.back(), c.reached ? "VRN_Init(1001,115200) = 1"
                                       : "VRN_Init(16,115200) = 0 [real library missing]");
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingTest, ::testing::ValuesIn(kSettingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A tracing.ini that is no regular file reads as missing, without waiting:
// the default real library is reached, not the one the bytes would name.
TEST_F(TracingTest, SettingsThatAreNoRegularFileGiveTheDefault) {
    if (vorn_test::nonRegularFileKinds().empty())
        GTEST_SKIP() << "no FIFO, socket or terminal here";
    installRealReader(kDefaultRealName, "port = 1001\n");
    const auto settings = workspace.deviceDirectory() / "tracing.ini";
    vorn_test::forEachNonRegularFile(settings, "[trace]\nlibrary=absent.dll\n", [&] {
        EXPECT_TRUE(plugin().device().initialize());
        const std::vector<std::string> traced = tracingTrace();
        ASSERT_FALSE(traced.empty()) << "the tracing library was not reached";
        EXPECT_EQ(traced.back(), "VRN_Init(1001,115200) = 1");
        // The settings are read once per load of the tracing library.
        unloadPlugin();
        CHardwareMgr::Instance()->reset();  // the claim on 1001 outlives the load
    });
}

// --- unloading ------------------------------------------------------------------

enum class Ending { kTerminate, kUnloadThePlugin, kFailedInitialisation };

struct UnloadCase {
    const char* name;
    Ending ending;
};

void PrintTo(const UnloadCase& c, std::ostream* out) { *out << c.name; }

class UnloadTest : public TracingTest, public ::testing::WithParamInterface<UnloadCase> {};

// Three ways for a session to end, one check: neither the tracing library nor the real one behind
// it may remain loaded in the host.
TEST_P(UnloadTest, LeavesNeitherLibraryLoaded) {
    const Ending ending = GetParam().ending;
    const bool fails = ending == Ending::kFailedInitialisation;
    // Port 0 is outside both ranges the plug-in searches, 1001 to 1016 and 1 to 16, so each try is
    // refused and initialisation fails.
    installRealReader(kMakerFolderReal, fails ? "port = 0\n" : "port = 1001\n");
    writeSettings(kMakerFolderSetting);
    ASSERT_EQ(plugin().device().initialize(), !fails);
    if (!fails) {
        // Both are held while the reader is open, so the checks below can fail.
        ASSERT_TRUE(platform::isLibraryLoaded(tracingLibrary().string()));
        // The plug-in loads the tracing library and that one loads the real reader, so both have
        // to be checked, here and at the end.
        ASSERT_TRUE(platform::isLibraryLoaded(realLibrary(kMakerFolderReal).string()));
    }
    if (ending == Ending::kTerminate) plugin().device().terminate();
    // Terminate is not called first, so unloading alone must release both libraries. After a
    // failed initialisation neither of these two lines does anything: the failure itself must have
    // released them.
    if (ending == Ending::kUnloadThePlugin) unloadPlugin();

    EXPECT_FALSE(platform::isLibraryLoaded(tracingLibrary().string()));
    EXPECT_FALSE(platform::isLibraryLoaded(realLibrary(kMakerFolderReal).string()));
}

INSTANTIATE_TEST_SUITE_P(Cases, UnloadTest,
                         ::testing::Values(UnloadCase{"Terminate", Ending::kTerminate},
                                           UnloadCase{"UnloadThePlugin", Ending::kUnloadThePlugin},
                                           UnloadCase{"FailedInitialisation",
                                                      Ending::kFailedInitialisation}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tracing_test

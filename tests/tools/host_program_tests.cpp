// vorn-host end to end: the program's function run in-process against the
// simulated reader in a temporary host folder, the plug-in loaded from the
// build folder as the program loads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "device_workspace.h"
#include "host/hardware.h"
#include "host/seams.h"
#include "json_reader.h"
#include "loaded_plugin.h"
#include "platform/tooling.h"
#include "recorders.h"
#include "sample_cards.h"
#include "tools/vorn_host/host_program.h"

namespace vorn_test {
namespace {

constexpr const char* kPhotoName = kIdentityPhotoName;
constexpr const char* kEmNumber = "0012345678";
constexpr const char* kMifareNumber = "0305419896";
// Message texts in UTF-8, as the program shows them.
constexpr const char* kReadFailedText = "VORN三合一读卡器读卡失败！";
constexpr const char* kOpenPortFailedText = "VORN三合一读卡器检测失败-打开端口失败";
constexpr const char* kLoadLibraryFailedText = "加载动态库ThirdInOne.dll失败！";
constexpr int kExitOk = 0;
constexpr int kExitNoCard = 1;
constexpr int kExitInitFailed = 2;
constexpr int kExitUsage = 64;

const std::string kEmCard = "em_card = 0x00BC614E\n";
const std::string kMifareCard = "mifare_card = 305419896\n";
const std::string kIdentityCard = kIdentityScenario;

const std::vector<std::string> kIdentityFields = identityFieldsUtf8();

struct RunResult {
    int status;
    std::string out;
    std::string err;
};

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

int countLines(const std::vector<std::string>& lines, const std::string& prefix) {
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

class HostProgramTest : public ::testing::Test, private FreshHost {
  protected:
    HostProgramTest() {
        workspace.installReader();
        useCards("");
        workspace.writeConfig("");
    }

    void useCards(const std::string& cards) { workspace.writeScenario("port = 1001\n" + cards); }

    RunResult run(const std::vector<std::string>& args) {
        std::ostringstream out;
        std::ostringstream err;
        const int status = vorn_host::runHostProgram(args, out, err);
        return {status, out.str(), err.str()};
    }

    // Runs with --json and reads the one object it printed.
    JsonValue runJson(std::vector<std::string> args, int expectedStatus) {
        args.insert(args.begin(), "--json");
        last = run(args);
        EXPECT_EQ(last.status, expectedStatus) << last.err;
        std::optional<JsonValue> parsed = parseJson(last.out);
        EXPECT_TRUE(parsed.has_value()) << "not one JSON object: " << last.out;
        return parsed.value_or(JsonValue{});
    }

    DeviceWorkspace workspace;
    SleepRecorder sleeps;  // the reader's and the program's pauses, not slept
    RunResult last;
};

void expectNoMessages(const JsonValue& object) {
    EXPECT_EQ(object["messages"].kind, JsonValue::Kind::Array);
    EXPECT_TRUE(object["messages"].array.empty());
}

// --- read -------------------------------------------------------------------

struct ReadCase {
    const char* name;
    const char* type;
    int typeNumber;
    std::string number;
    bool identity;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadTest : public HostProgramTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadTest, ReadsTheAskedCardAmongAllThree) {
    const ReadCase& c = GetParam();
    useCards(kEmCard + kMifareCard + kIdentityCard);
    const JsonValue read = runJson({"read", "--type", c.type}, kExitOk);

    EXPECT_EQ(read["command"].string, "read");
    EXPECT_EQ(read["type"].asInt(), c.typeNumber);
    EXPECT_TRUE(read["ok"].boolean);
    EXPECT_EQ(read["attempts"].asInt(), 1);
    EXPECT_EQ(read["number"].string, c.number);
    const std::vector<std::string> fields = read["fields"].strings();
    ASSERT_EQ(fields.size(), 13u);
    EXPECT_EQ(fields[4], c.number);
    if (c.identity) {
        EXPECT_EQ(fields, kIdentityFields);
        EXPECT_EQ(read["photo"].string, kPhotoName);
        EXPECT_TRUE(read["photo_exists"].boolean);
        EXPECT_EQ(read["events"].asInt(), 1);
    } else {
        EXPECT_EQ(fields[0], "");
        EXPECT_EQ(read["photo"].string, "");
        EXPECT_FALSE(read["photo_exists"].boolean);
        EXPECT_EQ(read["events"].asInt(), 0);
    }
    expectNoMessages(read);
}

INSTANTIATE_TEST_SUITE_P(Types, ReadTest,
                         ::testing::Values(ReadCase{"Em", "em", 8, kEmNumber, false},
                                           ReadCase{"EmByNumber", "8", 8, kEmNumber, false},
                                           ReadCase{"Mifare", "mifare", 7, kMifareNumber, false},
                                           ReadCase{"MifareByNumber", "7", 7, kMifareNumber, false},
                                           ReadCase{"Identity", "id", 1, kIdentityNumber, true},
                                           ReadCase{"IdentityByNumber", "1", 1, kIdentityNumber,
                                                    true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostProgramTest, IdentityReadForPeopleShowsLabelledFieldsPhotoAndEvent) {
    useCards(kIdentityCard);
    last = run({"read", "--type", "id"});
    ASSERT_EQ(last.status, kExitOk) << last.err;
    for (const char* line :
         {"card number: 11010519491231002X\n", "name: 张三\n", "sex: 男\n", "nation: 汉\n",
          "birth: 19491231\n", "identity number: 11010519491231002X\n",
          "address: 北京市东城区景山前街4号\n", "authority: 北京市公安局东城分局\n",
          "validity start: 20100101\n", "validity end: 20300101\n",
          "photo: img\\P11010519491231002X.bmp (exists)\n", "event 1002: 13 fields: 张三, 男"}) {
        EXPECT_TRUE(contains(last.out, line)) << line << "\nin:\n" << last.out;
    }
    EXPECT_EQ(readFile(workspace.resolve(kPhotoName)).substr(0, 2), "BM");
}

TEST_F(HostProgramTest, NumberCardReadForPeopleShowsOnlyTheNumber) {
    useCards(kEmCard);
    last = run({"read", "--type", "em"});
    EXPECT_EQ(last.status, kExitOk);
    EXPECT_EQ(last.out, "read EM card: card read\ncard number: 0012345678\n");
}

struct PhotoCase {
    const char* name;
    std::string scenario;
    bool removeImgFolder;
    bool exists;
};

void PrintTo(const PhotoCase& c, std::ostream* os) { *os << c.name; }

class PhotoTest : public HostProgramTest, public ::testing::WithParamInterface<PhotoCase> {};

TEST_P(PhotoTest, ReportsWhetherThePhotoFileIsThere) {
    const PhotoCase& c = GetParam();
    useCards(kIdentityCard + c.scenario);
    if (c.removeImgFolder) std::filesystem::remove_all(workspace.imgDirectory());
    const JsonValue read = runJson({"read", "--type", "id"}, kExitOk);
    EXPECT_EQ(read["photo"].string, kPhotoName);
    EXPECT_EQ(read["photo_exists"].boolean, c.exists);
    EXPECT_EQ(std::filesystem::exists(workspace.resolve(kPhotoName)), c.exists);
}

INSTANTIATE_TEST_SUITE_P(
    Photos, PhotoTest,
    ::testing::Values(PhotoCase{"Written", "photo = write\n", false, true},
                      PhotoCase{"WrittenWithoutImgFolder", "photo = write\n", true, true},
                      PhotoCase{"MissingAtTheReader", "photo = missing\n", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- no card, messages and --quiet -----------------------------------------------

TEST_F(HostProgramTest, FailedReadShowsTheReadersMessageUnlessQuiet) {
    const JsonValue shown = runJson({"read", "--type", "em"}, kExitNoCard);
    EXPECT_FALSE(shown["ok"].boolean);
    EXPECT_EQ(shown["number"].string, "");
    ASSERT_EQ(shown["messages"].array.size(), 1u);
    EXPECT_EQ(shown["messages"][0]["text"].string, kReadFailedText);
    EXPECT_EQ(shown["messages"][0]["flags"].asInt(), 0);
    EXPECT_TRUE(contains(last.err, std::string("message [flags 0]: ") + kReadFailedText + "\n"));

    const JsonValue quiet = runJson({"read", "--type", "em", "--quiet"}, kExitNoCard);
    EXPECT_FALSE(quiet["ok"].boolean);
    expectNoMessages(quiet);
    EXPECT_FALSE(contains(last.err, "message"));
}

TEST_F(HostProgramTest, FailedReadForPeopleSaysNoCard) {
    last = run({"read", "--type", "mifare", "--quiet", "--repeat", "2", "--interval", "5"});
    EXPECT_EQ(last.status, kExitNoCard);
    EXPECT_EQ(last.out, "read Mifare card: no card (2 tries)\n");
}

// --- --repeat and --interval ------------------------------------------------------

constexpr std::uint32_t kInterval = 250;

struct RepeatCase {
    const char* name;
    const char* command;
    int cardArrivesAfterPauses;  // -1: never
    int expectedAttempts;
    int expectedStatus;
};

void PrintTo(const RepeatCase& c, std::ostream* os) { *os << c.name; }

class RepeatTest : public HostProgramTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RepeatTest, TriesUntilTheFirstSuccessPausingBetweenTries) {
    const RepeatCase& c = GetParam();
    int intervalPauses = 0;
    platform::setSleepHandler([&](std::uint32_t ms) {
        if (ms != kInterval) return;
        if (++intervalPauses == c.cardArrivesAfterPauses) useCards(kEmCard);
    });
    std::vector<std::string> args = {c.command, "--repeat", "4", "--interval", "250", "--quiet"};
    if (std::string(c.command) == "read") args.insert(args.end(), {"--type", "em"});
    const JsonValue read = runJson(args, c.expectedStatus);

    EXPECT_EQ(read["attempts"].asInt(), c.expectedAttempts);
    EXPECT_EQ(intervalPauses, c.expectedAttempts - 1);
    EXPECT_EQ(countLines(workspace.trace(), "VRN_LookupCard(2)"), c.expectedAttempts);
    if (c.expectedStatus == kExitOk) {
        EXPECT_EQ(read["number"].string, kEmNumber);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Polling, RepeatTest,
    ::testing::Values(RepeatCase{"ReadFindsCardOnSecondTry", "read", 1, 2, kExitOk},
                      RepeatCase{"ReadGivesUp", "read", -1, 4, kExitNoCard},
                      RepeatCase{"PollFindsCardOnThirdTry", "poll", 2, 3, kExitOk},
                      RepeatCase{"PollGivesUp", "poll", -1, 4, kExitNoCard}),
    [](const auto& info) { return std::string(info.param.name); });

// --- poll -------------------------------------------------------------------

struct PollCase {
    const char* name;
    std::string cards;
    std::string number;
    int events;
    std::string photo;
};

void PrintTo(const PollCase& c, std::ostream* os) { *os << c.name; }

class PollTest : public HostProgramTest, public ::testing::WithParamInterface<PollCase> {};

TEST_P(PollTest, GivesTheNumberOfTheCardOnTheReader) {
    const PollCase& c = GetParam();
    useCards(c.cards);
    const JsonValue poll = runJson({"poll"}, kExitOk);
    EXPECT_EQ(poll["command"].string, "poll");
    EXPECT_TRUE(poll["ok"].boolean);
    EXPECT_EQ(poll["number"].string, c.number);
    EXPECT_EQ(poll["events"].asInt(), c.events);
    EXPECT_EQ(poll["photo"].string, c.photo);
    EXPECT_EQ(poll["photo_exists"].boolean, !c.photo.empty());
    EXPECT_FALSE(poll.has("fields"));
}

INSTANTIATE_TEST_SUITE_P(
    Cards, PollTest,
    ::testing::Values(PollCase{"EmFirst", kEmCard + kMifareCard + kIdentityCard, kEmNumber, 0, ""},
                      PollCase{"Mifare", kMifareCard, kMifareNumber, 0, ""},
                      PollCase{"Identity", kIdentityCard, kIdentityNumber, 1, kPhotoName}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostProgramTest, PollWithoutCardFailsWithoutMessage) {
    const JsonValue poll = runJson({"poll"}, kExitNoCard);
    EXPECT_FALSE(poll["ok"].boolean);
    expectNoMessages(poll);
}

// --- write ------------------------------------------------------------------

struct WriteCase {
    const char* name;
    std::string data;
    std::string scenario;
    std::string written;  // the 16 bytes as the reader traced them
    int expectedStatus;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class WriteTest : public HostProgramTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WriteTest, WritesOneWholeBlock) {
    const WriteCase& c = GetParam();
    useCards(kMifareCard + c.scenario);
    const JsonValue write = runJson({"write", "5", c.data}, c.expectedStatus);
    const bool ok = c.expectedStatus == kExitOk;
    EXPECT_EQ(write["command"].string, "write");
    EXPECT_EQ(write["ok"].boolean, ok);
    EXPECT_EQ(write["block"].asInt(), 5);
    EXPECT_EQ(write["data"].string, c.written);
    EXPECT_EQ(write["result"].asInt(), ok ? 0 : -1);
    EXPECT_EQ(countLines(workspace.trace(), "VRN_WriteMefire(5," + c.written + ") = "), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, WriteTest,
    ::testing::Values(
        WriteCase{"FullBlock", "00112233445566778899aabbccddeeff", "",
                  "00112233445566778899aabbccddeeff", kExitOk},
        WriteCase{"ShortDataIsZeroFilled", "0102", "", "01020000000000000000000000000000", kExitOk},
        WriteCase{"UpperCaseHex", "ABCDEF", "", "abcdef00000000000000000000000000", kExitOk},
        WriteCase{"RefusedByTheReader", "ff", "write_result = 0\n",
                  "ff000000000000000000000000000000", kExitNoCard}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostProgramTest, WriteForPeopleSaysWhetherTheBlockWasWritten) {
    last = run({"write", "7", "0a"});
    EXPECT_EQ(last.status, kExitOk);
    EXPECT_TRUE(contains(last.out, "write block 7: written (result 0)\n")) << last.out;
}

// --- beep and info -------------------------------------------------------------

TEST_F(HostProgramTest, BeepReachesTheReader) {
    const JsonValue beep = runJson({"beep", "300"}, kExitOk);
    EXPECT_TRUE(beep["ok"].boolean);
    EXPECT_EQ(beep["length"].asInt(), 300);
    EXPECT_EQ(countLines(workspace.trace(), "VRN_Beep2(3) = 1"), 1);

    last = run({"beep", "500"});
    EXPECT_EQ(last.status, kExitOk);
    EXPECT_EQ(last.out, "beep 500: done (result 0)\n");
    EXPECT_EQ(countLines(workspace.trace(), "VRN_Beep2(5) = 1"), 1);
}

TEST_F(HostProgramTest, InfoShowsTypeCardNamesAndFunctions) {
    const JsonValue info = runJson({"info"}, kExitOk);
    EXPECT_EQ(info["reader_type"].asInt(), 4);
    EXPECT_EQ(info["name"].string, "VORN三合一");
    EXPECT_EQ(info["device_folder"].string, "VORN");
    EXPECT_EQ(info["port"].asInt(), 1001);
    const JsonValue& cards = info["card_types"];
    ASSERT_EQ(cards.array.size(), 3u);
    const std::vector<std::pair<int, std::string>> expected = {
        {1, "二代身份证"}, {7, "Mifare卡"}, {8, "EM卡"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(cards[i]["type"].asInt(), expected[i].first);
        EXPECT_EQ(cards[i]["name"].string, expected[i].second);
    }
    std::vector<int> functions;
    for (const JsonValue& f : info["functions"].array) functions.push_back(f.asInt());
    EXPECT_EQ(functions, (std::vector<int>{0, 3, 4, 5}));

    last = run({"info"});
    EXPECT_TRUE(contains(last.out, "name: VORN三合一\n")) << last.out;
    EXPECT_TRUE(contains(last.out, "  1: 二代身份证\n")) << last.out;
    EXPECT_TRUE(contains(last.out, "  3: read identity card\n")) << last.out;
}

// --- the host around the reader ----------------------------------------------------

TEST_F(HostProgramTest, RootOptionWorksFromAnotherFolderAndEverythingIsUndone) {
    useCards(kIdentityCard);
    const std::string elsewhere = std::filesystem::temp_directory_path().string();
    ASSERT_TRUE(platform::changeDirectory(elsewhere));
    const std::string before = platform::currentDirectory();

    const JsonValue read =
        runJson({"--root", workspace.root().string(), "read", "--type", "id"}, kExitOk);
    EXPECT_TRUE(read["photo_exists"].boolean);
    EXPECT_TRUE(std::filesystem::exists(workspace.resolve(kPhotoName)));

    const std::vector<std::string> calls = host_seam::journal().calls;
    const auto initialized = std::find(calls.begin(), calls.end(), "initialize");
    EXPECT_NE(initialized, calls.end());
    EXPECT_NE(std::find(initialized, calls.end(), "terminate"), calls.end());
    EXPECT_EQ(platform::currentDirectory(), before);
    EXPECT_TRUE(CHardwareMgr::Instance()->hardwares().empty());
    EXPECT_FALSE(platform::isLibraryLoaded(LoadedPlugin::modulePath()));
    ASSERT_FALSE(workspace.trace().empty());
    EXPECT_EQ(workspace.trace().back(), "VRN_Close(1001) = 1");
    platform::changeDirectory(workspace.root().string());
}

TEST_F(HostProgramTest, FolderOptionNamesTheDeviceFolder) {
    DeviceWorkspace other("OTHER");
    other.installReader();
    other.writeScenario("port = 1001\n" + kEmCard);
    const JsonValue read = runJson({"--folder", "OTHER", "read", "--type", "em"}, kExitOk);
    EXPECT_EQ(read["number"].string, kEmNumber);
}

// Translated messages also show the escaping of every awkward character.
struct LanguageCase {
    const char* name;
    std::vector<std::string> options;
    std::string text;
};

void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

class LanguageTest : public HostProgramTest, public ::testing::WithParamInterface<LanguageCase> {};

const std::string kTranslatedText = "Read \"failed\" \\ at\tport \x01 end";

TEST_P(LanguageTest, MessagesFollowLanguageAndTranslationOptions) {
    const LanguageCase& c = GetParam();
    const auto table = workspace.root() / "translations.ini";
    writeFile(table, "[.\\hardware_VORN]\n312=" + kTranslatedText + "\n");
    std::vector<std::string> args = {"--translations", table.string(), "read", "--type", "em"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const JsonValue read = runJson(args, kExitNoCard);
    ASSERT_EQ(read["messages"].array.size(), 1u);
    EXPECT_EQ(read["messages"][0]["text"].string, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Options, LanguageTest,
    ::testing::Values(LanguageCase{"SimplifiedChinese", {}, kReadFailedText},
                      LanguageCase{"OtherLanguage", {"--language", "1033"}, kTranslatedText},
                      LanguageCase{"TranslateSwitch", {"--translate"}, kTranslatedText}),
    [](const auto& info) { return std::string(info.param.name); });

// --- initialisation failures ----------------------------------------------------------

struct InitFailureCase {
    const char* name;
    std::string scenario;
    bool removeReader;
    std::vector<std::string> options;
    std::string message;  // empty: none expected
    int flags;
};

void PrintTo(const InitFailureCase& c, std::ostream* os) { *os << c.name; }

class InitFailureTest : public HostProgramTest,
                        public ::testing::WithParamInterface<InitFailureCase> {};

TEST_P(InitFailureTest, ReportsTheFailureAndRunsNoCommand) {
    const InitFailureCase& c = GetParam();
    workspace.writeScenario(c.scenario);
    if (c.removeReader) workspace.removeReader();
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"read", "--type", "em"});
    const JsonValue failed = runJson(args, kExitInitFailed);

    EXPECT_EQ(failed["command"].string, "read");
    EXPECT_FALSE(failed["ok"].boolean);
    EXPECT_FALSE(failed["error"].string.empty());
    EXPECT_TRUE(contains(last.err, "vorn-host: " + failed["error"].string + "\n")) << last.err;
    const JsonValue& messages = failed["messages"];
    if (c.message.empty()) {
        EXPECT_TRUE(messages.array.empty());
    } else {
        ASSERT_EQ(messages.array.size(), 1u);
        EXPECT_EQ(messages[0]["text"].string, c.message);
        EXPECT_EQ(messages[0]["flags"].asInt(), c.flags);
    }
    EXPECT_EQ(countLines(workspace.trace(), "VRN_LookupCard"), 0);
    EXPECT_TRUE(CHardwareMgr::Instance()->hardwares().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Causes, InitFailureTest,
    ::testing::Values(
        InitFailureCase{
            "NoReaderOnAnyPort", "port = 9999\n" + kEmCard, false, {}, kOpenPortFailedText, 0},
        InitFailureCase{"ReaderLibraryMissing", kEmCard, true, {}, kLoadLibraryFailedText, 64},
        InitFailureCase{
            "OtherDeviceFolder", kEmCard, false, {"--folder", "NONE"}, kLoadLibraryFailedText, 64},
        InitFailureCase{"RootMissing", kEmCard, false, {"--root", "no-such-folder"}, "", 0},
        InitFailureCase{"TranslationTableMissing",
                        kEmCard,
                        false,
                        {"--translations", "no-such-table.ini"},
                        "",
                        0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- usage errors -------------------------------------------------------------

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    std::string reason;
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

class UsageTest : public HostProgramTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(UsageTest, RefusesBeforeTouchingTheReader) {
    const UsageCase& c = GetParam();
    useCards(kEmCard);
    last = run(c.args);
    EXPECT_EQ(last.status, kExitUsage);
    EXPECT_EQ(last.out, "");
    EXPECT_TRUE(contains(last.err, c.reason)) << last.err;
    EXPECT_TRUE(contains(last.err, "--help")) << last.err;
    EXPECT_TRUE(workspace.trace().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Mistakes, UsageTest,
    ::testing::Values(
        UsageCase{"NoCommand", {"--json"}, "no command"},
        UsageCase{"UnknownCommand", {"scan"}, "unknown command 'scan'"},
        UsageCase{"UnknownOption", {"--verbose", "info"}, "unknown option '--verbose'"},
        UsageCase{"ReadWithoutType", {"read"}, "read needs --type"},
        UsageCase{"BadType", {"read", "--type", "cpu"}, "bad value 'cpu' for --type"},
        UsageCase{"TypeWithoutValue", {"read", "--type"}, "--type needs TYPE"},
        UsageCase{"ReadWithExtraWord", {"read", "--type", "em", "now"}, "takes 0 arguments"},
        UsageCase{"ZeroRepeat", {"--repeat", "0", "poll"}, "bad value '0' for --repeat"},
        UsageCase{"SwitchWithValue", {"--json=yes", "info"}, "--json takes no value"},
        UsageCase{"WriteWithoutData", {"write", "5"}, "write takes 2 arguments"},
        UsageCase{"WriteOddHex", {"write", "5", "012"}, "bad data"},
        UsageCase{"WriteNotHex", {"write", "5", "zz"}, "bad data"},
        UsageCase{"WriteMoreThanABlock",
                  {"write", "5", "00112233445566778899aabbccddeeff00"},
                  "bad data"},
        UsageCase{"WriteBadBlock", {"write", "256", "00"}, "bad block '256'"},
        UsageCase{"BeepWithoutLength", {"beep"}, "beep takes 1 argument"},
        UsageCase{"BeepBadLength", {"beep", "loud"}, "bad beep length 'loud'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostProgramTest, HelpWinsOverTheCommand) {
    useCards(kEmCard);
    last = run({"read", "--type", "em", "--help"});
    EXPECT_EQ(last.status, kExitOk);
    EXPECT_EQ(last.out.rfind("usage: vorn-host", 0), 0u);
    EXPECT_TRUE(contains(last.out, "  64 ")) << last.out;
    EXPECT_TRUE(workspace.trace().empty());
}

}  // namespace
}  // namespace vorn_test

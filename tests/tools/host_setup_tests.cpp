// The host around the reader end to end: the root and device folders,
// --output, the language of messages and their codes, and a failed
// initialisation.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>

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

// The file a site mails to support: text in UTF-8 with its byte-order mark,
// so that Windows' editors and "type" read it as UTF-8; JSON without one.
TEST_F(HostProgramTest, OutputFileHoldsTextWithAByteOrderMarkAndJsonWithout) {
    const auto file = workspace.root() / "info.txt";
    last = run({"--output", systemPath(file), "info"});
    EXPECT_EQ(last.status, kExitOk) << last.err;
    EXPECT_EQ(last.out, "");
    const std::string text = readFile(file);
    EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_TRUE(contains(text, "\nname: VORN三合一\n")) << text;

    last = run({"--json", "--output", systemPath(file), "info"});
    EXPECT_EQ(last.status, kExitOk) << last.err;
    const Json info = Json::parse(readFile(file));
    EXPECT_EQ(info["name"], "VORN三合一");

    workspace.clearTrace();
    last = run({"--output", systemPath(workspace.root() / "no-such-folder" / "x.txt"), "info"});
    EXPECT_EQ(last.status, kExitInitFailed);
    EXPECT_TRUE(contains(last.err, "cannot write ")) << last.err;
    EXPECT_TRUE(workspace.trace().empty()) << "nothing is run when the output cannot be written";
}

// --- the host around the reader ----------------------------------------------------

TEST_F(HostProgramTest, RootOptionWorksFromAnotherFolderAndEverythingIsUndone) {
    useCards(kIdentityCard);
    const std::string elsewhere = systemPath(std::filesystem::temp_directory_path());
    ASSERT_TRUE(platform::changeDirectory(elsewhere));
    const std::string before = platform::currentDirectory();

    const Json read =
        runJson({"--root", systemPath(workspace.root()), "read", "--type", "id"}, kExitOk);
    EXPECT_EQ(read["photo_exists"], true);
    EXPECT_TRUE(std::filesystem::exists(workspace.resolve(kIdentityPhotoName)));

    EXPECT_EQ(platform::currentDirectory(), before);
    EXPECT_TRUE(CHardwareMgr::Instance()->hardwares().empty());
    EXPECT_FALSE(platform::isLibraryLoaded(LoadedPlugin::modulePath()));
    const std::vector<std::string> trace = workspace.trace();
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.front(), "VRN_Init(1001,115200) = 1");
    EXPECT_EQ(trace.back(), "VRN_Close(1001) = 1");
    platform::changeDirectory(systemPath(workspace.root()));
}

TEST_F(HostProgramTest, FolderOptionNamesTheDeviceFolder) {
    DeviceWorkspace other("OTHER");
    other.installReader();
    other.writeScenario("port = 1001\n" + kEmCard);
    const Json read = runJson({"--folder", "OTHER", "read", "--type", "em"}, kExitOk);
    EXPECT_EQ(read["number"], kEmNumber);
}

TEST_F(HostProgramTest, GlobalOptionsMayFollowTheCommand) {
    useCards(kEmCard);
    last = run({"read", "--type", "em", "--json", "--folder", "VORN"});
    EXPECT_EQ(last.status, kExitOk) << last.err;
    EXPECT_EQ(Json::parse(last.out)["number"], kEmNumber);
}

// Translated messages keep their code, and show the escaping of every
// awkward character.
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
    std::vector<std::string> args = {"--translations", systemPath(table), "read", "--type", "em"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Json read = runJson(args, kExitNoCard);
    ASSERT_EQ(read["messages"].size(), 1u);
    EXPECT_EQ(read["messages"][0]["text"], c.text);
    EXPECT_EQ(read["messages"][0]["code"], 312);
    EXPECT_TRUE(contains(last.out, "\\\"failed\\\" \\\\ at\\tport \\u0001 end") ||
                c.text == kReadFailedText)
        << last.out;
}

INSTANTIATE_TEST_SUITE_P(
    Options, LanguageTest,
    ::testing::Values(LanguageCase{"SimplifiedChinese", {}, kReadFailedText},
                      LanguageCase{"OtherLanguage", {"--language", "1033"}, kTranslatedText},
                      LanguageCase{"TranslateSwitch", {"--translate"}, kTranslatedText}),
    [](const auto& info) { return std::string(info.param.name); });

// A translation that gives two messages one text leaves the host unable to
// tell them apart by the text alone; the flags word still does.
TEST_F(HostProgramTest, MessageCodeComesFromTextAndFlagsTogether) {
    useCards("");
    workspace.writeScenario("port = 9999\n");
    const auto table = workspace.root() / "same.ini";
    writeFile(table, "[.\\hardware_VORN]\n43=Reader trouble\n130=Reader trouble\n");
    const Json failed =
        runJson({"--translations", systemPath(table), "--translate", "info"}, kExitInitFailed);
    ASSERT_EQ(failed["messages"].size(), 1u);
    EXPECT_EQ(failed["messages"][0]["code"], 130);
    EXPECT_TRUE(contains(last.err, "message 130 [flags 0]: Reader trouble\n")) << last.err;
}

// --- initialisation failures ----------------------------------------------------------

struct InitFailureCase {
    const char* name;
    std::string scenario;
    bool removeReader;
    std::vector<std::string> options;
    int code;  // the message box expected; 0: none
    std::string message;
    int flags;
    std::string error;  // a part of the error
};

void PrintTo(const InitFailureCase& c, std::ostream* os) { *os << c.name; }

class InitFailureTest : public HostProgramTest,
                        public ::testing::WithParamInterface<InitFailureCase> {};

TEST_P(InitFailureTest, ReportsTheFailureAndRunsNoCommand) {
    const InitFailureCase& c = GetParam();
    workspace.writeScenario(c.scenario);
    if (c.removeReader) workspace.removeReader();
    const auto folder = workspace.root() / "a-folder";
    std::filesystem::create_directories(folder);
    std::vector<std::string> args;
    for (const std::string& option : c.options) {
        args.push_back(option == "<folder>" ? systemPath(folder) : option);
    }
    args.insert(args.end(), {"read", "--type", "em"});
    const Json failed = runJson(args, kExitInitFailed);

    EXPECT_EQ(failed["command"], "read");
    EXPECT_EQ(failed["ok"], false);
    const std::string error = failed["error"];
    EXPECT_TRUE(contains(error, c.error)) << error;
    EXPECT_TRUE(contains(last.err, "vorn-host: " + error + "\n")) << last.err;
    const Json& messages = failed["messages"];
    if (c.code == 0) {
        EXPECT_TRUE(messages.empty());
    } else {
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0]["code"], c.code);
        EXPECT_EQ(messages[0]["text"], c.message);
        EXPECT_EQ(messages[0]["flags"], c.flags);
        EXPECT_TRUE(contains(last.err, "message " + std::to_string(c.code) + " [flags " +
                                           std::to_string(c.flags) + "]: " + c.message))
            << last.err;
    }
    EXPECT_EQ(countLines(workspace.trace(), "VRN_LookupCard"), 0);
    EXPECT_TRUE(CHardwareMgr::Instance()->hardwares().empty());
}

// A Chinese site reads the box's line and what failed in Chinese.
TEST_F(HostProgramTest, AFailedInitialisationIsToldInTheSitesLanguage) {
    workspace.removeReader();
    last = run({"--lang", "zh", "read", "--type", "id"});
    EXPECT_EQ(last.status, kExitInitFailed);
    EXPECT_TRUE(
        contains(last.err, std::string("消息 43 [标志 64]：") + kLoadLibraryFailedText + "\n"))
        << last.err;
    EXPECT_TRUE(contains(last.err,
                         "中的读卡器无法启动：无法加载 ThirdInOne.dll，或它缺少入口函数（消息 "
                         "43）；vorn-host doctor 会说明原因\n"))
        << last.err;
    EXPECT_FALSE(contains(last.err, "message")) << last.err;
}

const std::string kDeviceFolderShown = platform::nativePath(
    "\\hardware\\VORN could not be brought up: ThirdInOne.dll could not be "
    "loaded or lacks an entry (message 43); vorn-host doctor tells why");

INSTANTIATE_TEST_SUITE_P(
    Causes, InitFailureTest,
    ::testing::Values(InitFailureCase{"NoReaderOnAnyPort",
                                      "port = 9999\n" + kEmCard,
                                      false,
                                      {},
                                      130,
                                      kOpenPortFailedText,
                                      0,
                                      "could not be brought up: it answered on no port (message "
                                      "130); vorn-host doctor tells why"},
                      InitFailureCase{"ReaderLibraryMissing",
                                      kEmCard,
                                      true,
                                      {},
                                      43,
                                      kLoadLibraryFailedText,
                                      64,
                                      kDeviceFolderShown},
                      InitFailureCase{
                          "OtherDeviceFolder",
                          kEmCard,
                          false,
                          {"--folder", "NONE"},
                          43,
                          kLoadLibraryFailedText,
                          64,
                          platform::nativePath("\\hardware\\NONE could not be brought up")},
                      InitFailureCase{"RootMissing",
                                      kEmCard,
                                      false,
                                      {"--root", "no-such-folder"},
                                      0,
                                      "",
                                      0,
                                      "cannot enter root folder no-such-folder"},
                      InitFailureCase{"TranslationTableMissing",
                                      kEmCard,
                                      false,
                                      {"--translations", "no-such-table.ini"},
                                      0,
                                      "",
                                      0,
                                      "no-such-table.ini cannot be opened"},
                      InitFailureCase{"TranslationTableIsAFolder",
                                      kEmCard,
                                      false,
                                      {"--translations", "<folder>"},
                                      0,
                                      "",
                                      0,
                                      "is a folder, not a file"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorn_test

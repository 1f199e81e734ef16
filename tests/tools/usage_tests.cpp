// vorn-host's command line end to end: usage errors in the chosen language,
// help and --version.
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
    EXPECT_TRUE(contains(last.err, "vorn-host: " + c.reason)) << last.err;
    EXPECT_TRUE(contains(last.err, "--help")) << last.err;
    EXPECT_TRUE(workspace.trace().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Mistakes, UsageTest,
    ::testing::Values(
        UsageCase{"NoCommand", {"--json"}, "no command"},
        UsageCase{"UnknownCommand", {"scan"}, "unknown command 'scan'"},
        UsageCase{"UnknownOption", {"--verbose", "info"}, "unknown option '--verbose'"},
        UsageCase{"ReadWithoutType", {"read"}, "--type is required"},
        UsageCase{"BadType", {"read", "--type", "cpu"}, "--type: bad card type 'cpu'"},
        UsageCase{"TypeWithoutValue", {"read", "--type"}, "--type"},
        UsageCase{
            "ReadWithExtraWord", {"read", "--type", "em", "now"}, "'now' does not apply to read"},
        UsageCase{"ZeroRepeat", {"poll", "--repeat", "0"}, "--repeat"},
        UsageCase{"SwitchWithValue", {"--json=yes", "info"}, "--json is a switch"},
        UsageCase{"WriteWithoutData", {"write", "5"}, "data is required"},
        UsageCase{"WriteOddHex", {"write", "5", "012"}, "data: bad data '012'"},
        UsageCase{"WriteNotHex", {"write", "5", "zz"}, "data: bad data 'zz'"},
        UsageCase{"WriteMoreThanABlock",
                  {"write", "5", "00112233445566778899aabbccddeeff00"},
                  "data: bad data"},
        UsageCase{"WriteBadBlock",
                  {"write", "256", "00"},
                  "block: '256' is not a whole number from 0 to 255"},
        UsageCase{"BeepWithoutLength", {"beep"}, "length is required"},
        UsageCase{"BeepBadLength", {"beep", "loud"}, "length"},
        // Options that belong to another command.
        UsageCase{"TypeForInfo", {"info", "--type", "em"}, "'--type em' does not apply to info"},
        UsageCase{"TypeForPoll", {"poll", "--type", "em"}, "'--type em' does not apply to poll"},
        UsageCase{
            "RepeatForBeep", {"beep", "3", "--repeat", "2"}, "'--repeat 2' does not apply to beep"},
        UsageCase{"QuietForPoll", {"poll", "--quiet"}, "'--quiet' does not apply to poll"},
        UsageCase{"WatchForDoctor", {"doctor", "--watch"}, "'--watch' does not apply to doctor"},
        UsageCase{"IntervalForWrite",
                  {"write", "5", "00", "--interval", "5"},
                  "'--interval 5' does not apply to write"},
        UsageCase{"CommandOptionBeforeTheCommand",
                  {"--type", "em", "read"},
                  "'--type' belongs after the command: vorn-host read --type ..."},
        UsageCase{"WatchWithRepeat",
                  {"poll", "--watch", "--repeat", "3"},
                  "--repeat cannot be given with --watch"}),
    [](const auto& info) { return std::string(info.param.name); });

// The parser's refusals in the chosen language, each naming the argument and
// the help to read, with --lang before the mistake or after it.
struct UsageTextCase {
    const char* name;
    std::vector<std::string> args;
    std::string english;  // the whole of standard error
    std::string chinese;
    // Whether --lang may also follow: after an option that lacks its value,
    // it would be taken as the value.
    bool langAfter = true;
};

void PrintTo(const UsageTextCase& c, std::ostream* os) { *os << c.name; }

class UsageTextTest : public HostProgramTest,
                      public ::testing::WithParamInterface<UsageTextCase> {};

std::string usageText(const std::string& reason, const std::string& command) {
    return "vorn-host: " + reason + "\nRun 'vorn-host " + command + "--help' for usage.\n";
}
std::string usageTextZh(const std::string& reason, const std::string& command) {
    return "vorn-host: " + reason + "\n运行“vorn-host " + command + "--help”查看用法。\n";
}

TEST_P(UsageTextTest, SaysTheMistakeInTheChosenLanguage) {
    const UsageTextCase& c = GetParam();
    useCards(kEmCard);
    for (const auto& [language, text] :
         {std::pair<std::string, std::string>{"en", c.english}, {"zh", c.chinese}}) {
        std::vector<std::string> before = {"--lang", language};
        before.insert(before.end(), c.args.begin(), c.args.end());
        std::vector<std::string> after = c.args;
        after.insert(after.end(), {"--lang", language});
        for (const std::vector<std::string>& args : {before, after}) {
            if (!c.langAfter && args == after) continue;
            last = run(args);
            EXPECT_EQ(last.status, kExitUsage) << language;
            EXPECT_EQ(last.out, "");
            EXPECT_EQ(last.err, text) << language;
        }
    }
    EXPECT_TRUE(workspace.trace().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Mistakes, UsageTextTest,
    ::testing::Values(
        UsageTextCase{"Missing",
                      {"read"},
                      usageText("--type is required", "read "),
                      usageTextZh("必须给出 --type", "read ")},
        UsageTextCase{"NoValue",
                      {"read", "--type"},
                      usageText("--type needs a value", "read "),
                      usageTextZh("--type 需要一个值", "read "),
                      false},
        UsageTextCase{"OutOfRange",
                      {"poll", "--repeat", "0"},
                      usageText("--repeat: '0' is not a whole number of 1 or more", "poll "),
                      usageTextZh("--repeat：“0”不是大于等于 1 的整数", "poll ")},
        UsageTextCase{"NotANumber",
                      {"write", "x", "00"},
                      usageText("block: 'x' is not a whole number from 0 to 255", "write "),
                      usageTextZh("block：“x”不是 0 到 255 之间的整数", "write ")},
        UsageTextCase{"SwitchWithValue",
                      {"info", "--json=yes"},
                      usageText("--json is a switch: it takes no value", "info "),
                      usageTextZh("--json 是开关，不带值", "info ")},
        UsageTextCase{"GivenTwice",
                      {"read", "--type", "em", "--type", "id"},
                      usageText("--type is given more than once", "read "),
                      usageTextZh("--type 给出了不止一次", "read ")},
        UsageTextCase{"Excluded",
                      {"poll", "--watch", "--repeat", "3"},
                      usageText("--repeat cannot be given with --watch", "poll "),
                      usageTextZh("--repeat 不能与 --watch 同时给出", "poll ")},
        UsageTextCase{"Needed",
                      {"doctor", "--write"},
                      usageText("--write needs --fix", "doctor "),
                      usageTextZh("--write 需要同时给出 --fix", "doctor ")},
        UsageTextCase{"UnknownCommand",
                      {"scan"},
                      usageText("unknown command 'scan'", ""),
                      usageTextZh("未知命令“scan”", "")},
        UsageTextCase{"UnknownOption",
                      {"info", "--verbose"},
                      usageText("unknown option '--verbose'", "info "),
                      usageTextZh("未知选项“--verbose”", "info ")},
        UsageTextCase{"ExtraWord",
                      {"info", "now"},
                      usageText("'now' does not apply to info", "info "),
                      usageTextZh("“now”不适用于 info", "info ")}),
    [](const auto& info) { return std::string(info.param.name); });

// The words come in the system's code page (936 on a Chinese Windows), the
// texts in UTF-8: the refusal quotes a word in UTF-8 beside a Chinese text.
TEST_F(HostProgramTest, AWordOfTheSystemIsQuotedInUtf8) {
    const std::string word = "读卡";
    if (!heldBySystem(word)) GTEST_SKIP() << "the system's code page lacks " << word;
    for (const auto& [language, reason] :
         {std::pair<std::string, std::string>{"en",
                                              usageText("'读卡' does not apply to info", "info ")},
          {"zh", usageTextZh("“读卡”不适用于 info", "info ")}}) {
        last = run({"--lang", language, "info", platform::utf8ToSystem(word)});
        EXPECT_EQ(last.status, kExitUsage);
        EXPECT_EQ(last.err, reason);
    }
}

// When --lang is itself the mistake, the user's language says it.
TEST_F(HostProgramTest, ABadLanguageIsSaidInTheUsersLanguage) {
    struct Case {
        std::vector<std::string> args;
        std::string userLanguage;
        std::string err;
    };
    const Case cases[] = {
        {{"--lang", "fr", "info"},
         "zh_CN.UTF-8",
         usageTextZh("--lang：“fr”不是本程序的语言：应为 zh 或 en", "info ")},
        {{"--lang", "fr", "info"},
         "en_US.UTF-8",
         usageText("--lang: 'fr' is not a language of this program: zh or en", "info ")},
        {{"info", "--lang"}, "zh_CN.UTF-8", usageTextZh("--lang 需要一个值", "info ")},
        {{"info", "--lang"}, "C", usageText("--lang needs a value", "info ")},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        std::ostringstream err;
        const int status =
            runAsNewProcess(c.args, vorn_host::Streams{out, err, false, c.userLanguage});
        EXPECT_EQ(status, kExitUsage);
        EXPECT_EQ(err.str(), c.err) << c.userLanguage;
    }
}

TEST_F(HostProgramTest, HelpWinsOverTheCommandAndHasAShortForm) {
    useCards(kEmCard);
    last = run({"--help"});
    EXPECT_EQ(last.status, kExitOk);
    EXPECT_TRUE(contains(last.out, "Usage: vorn-host")) << last.out;
    for (const char* part : {"doctor", "--version", "  64 ", "  130 "}) {
        EXPECT_TRUE(contains(last.out, part)) << part << " in:\n" << last.out;
    }
    EXPECT_EQ(run({"-h"}).out, last.out);

    last = run({"read", "--type", "em", "-h"});
    EXPECT_EQ(last.status, kExitOk);
    EXPECT_TRUE(contains(last.out, "Usage: vorn-host read")) << last.out;
    EXPECT_TRUE(contains(last.out, "--watch")) << last.out;
    EXPECT_TRUE(workspace.trace().empty());
}

TEST_F(HostProgramTest, VersionNamesThisProgramAndThePlugIn) {
    last = run({"--version"});
    EXPECT_EQ(last.status, kExitOk);
    const std::string first = std::string("vorn-host ") + VORN_VERSION_STRING + "\n";
    ASSERT_EQ(last.out.substr(0, first.size()), first);
    const std::string second = last.out.substr(first.size());
    const std::string plugin = "plug-in " + LoadedPlugin::modulePath() + " ";
    EXPECT_EQ(second.substr(0, plugin.size()), plugin) << second;
    EXPECT_GT(second.size(), plugin.size() + 1) << "no version after the path: " << second;

    const Json versions = runJson({"--version"}, kExitOk);
    EXPECT_EQ(versions["command"], "version");
    EXPECT_EQ(versions["ok"], true);
    EXPECT_EQ(versions["version"], VORN_VERSION_STRING);
    EXPECT_EQ(versions["plugin"]["path"], platform::systemToUtf8(LoadedPlugin::modulePath()));
    EXPECT_EQ(second, "plug-in " + LoadedPlugin::modulePath() + " " +
                          versions["plugin"]["version"].get<std::string>() + "\n");
    EXPECT_TRUE(workspace.trace().empty());
}

}  // namespace
}  // namespace vorn_test

// vorn-host end to end: the program's function run in-process against the
// simulated reader in a temporary host folder, the plug-in loaded from the
// build folder as the program loads it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "device_workspace.h"
#include "recorders.h"
#include "sample_cards.h"
#include "tools/vorn_host/host/reader_presence.h"
#include "tools/vorn_host/program/host_program.h"

namespace vorn_test {

using Json = nlohmann::json;

constexpr int kExitOk = 0;
constexpr int kExitNoCard = 1;
constexpr int kExitInitFailed = 2;
constexpr int kExitUsage = 64;
constexpr int kExitInterrupted = 130;

// Message texts in UTF-8, as the program shows them.
constexpr const char* kReadFailedText = "VORN三合一读卡器读卡失败！";
constexpr const char* kOpenPortFailedText = "VORN三合一读卡器检测失败-打开端口失败";
constexpr const char* kLoadLibraryFailedText = "加载动态库ThirdInOne.dll失败！";

extern const std::string kEmCard;  // number kEmNumber
extern const std::string kIdentityCard;
extern const std::string kMifareCard;
constexpr const char* kEmNumber = kEmCardNumber;
constexpr const char* kMifareNumber = kMifareCardNumber;

struct RunResult {
    int status;
    std::string out;
    std::string err;
};

bool contains(const std::string& text, const std::string& part);
// Every byte belongs to a well-formed UTF-8 character.
bool isUtf8(const std::string& text);
// Whether the system's code page holds every character of a UTF-8 name.
bool heldBySystem(const std::string& name);
int countLines(const std::vector<std::string>& lines, const std::string& prefix);
// The text members of every object of the array, e.g. every "detail".
std::vector<std::string> members(const Json& array, const char* name);
// A JSON result whose messages are an empty list.
void expectNoMessages(const Json& object);

// One run of vorn-host, as a process of its own: each starts with a device
// manager that holds no device and no port claim, since the plug-in's
// claims are never given back.
int runAsNewProcess(const std::vector<std::string>& args, const vorn_host::Streams& streams);

class HostProgramTest : public ::testing::Test, private FreshHost {
  protected:
    // rootName: see DeviceWorkspace.
    explicit HostProgramTest(const std::string& rootName = "");
    ~HostProgramTest() override;

    void useCards(const std::string& cards);

    RunResult run(const std::vector<std::string>& args, bool errIsTerminal = false);
    // Runs with --json and reads the closing object it printed (doctor and
    // ports print one object per check or port before it).
    Json runJson(std::vector<std::string> args, int expectedStatus);
    // Runs with --json and reads every line it printed, one object each.
    std::vector<Json> runJsonLines(std::vector<std::string> args, int expectedStatus);

    // Calls action at the n-th pause of exactly ms milliseconds (the
    // program's pause between tries), counting from 1; no pause is slept.
    void atPause(std::uint32_t ms, std::function<void(int n)> action);
    // An interrupt (SIGINT, as Ctrl-C raises it) at the n-th such pause.
    void interruptAtPause(std::uint32_t ms, int n);

    // The list of serial ports that the program asks; empty: the system's.
    vorn_host::ReaderPresence::Listed serialPortListed;

    DeviceWorkspace workspace;
    SleepRecorder sleeps;  // the reader's and the program's pauses, not slept
    RunResult last;
};

}  // namespace vorn_test

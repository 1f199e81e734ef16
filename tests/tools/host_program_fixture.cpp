#include "host_program_fixture.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <sstream>

#include "platform/console.h"
#include "platform/platform.h"
#include "platform/tooling.h"
#include "tools/vorn_host/program/host_program.h"

namespace vorn_test {

const std::string kEmCard = kEmCardScenario;
const std::string kIdentityCard = kIdentityScenario;
const std::string kMifareCard = kMifareCardScenario;

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

bool isUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte alone gives the length: 读 is E8 AF BB, so 0xE8 gives 3 and two
        // continuation bytes must follow. Stray continuation bytes, 0xC0, 0xC1 and 0xF5 upwards
        // give 0 and are refused.
        const std::size_t length = lead < 0x80                   ? 1
                                   : lead >= 0xC2 && lead < 0xE0 ? 2
                                   : lead >= 0xE0 && lead < 0xF0 ? 3
                                   : lead >= 0xF0 && lead < 0xF5 ? 4
                                                                 : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

bool heldBySystem(const std::string& name) {
    // A character that the code page lacks does not survive the round trip, so the comparison
    // fails.
    return platform::systemToUtf8(platform::utf8ToSystem(name)) == name;
}

int countLines(const std::vector<std::string>& lines, const std::string& prefix) {
    return static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

std::vector<std::string> members(const Json& array, const char* name) {
    std::vector<std::string> texts;
    // An object without the member gives an empty text, so the result keeps the array's length and
    // order.
    for (const Json& item : array) texts.push_back(item.value(name, ""));
    return texts;
}

void expectNoMessages(const Json& object) {
    ASSERT_TRUE(object["messages"].is_array());
    EXPECT_TRUE(object["messages"].empty());
}

namespace {

// Named by the run that puts every site under a root folder such as sites in
// China have (the win32 run under code page 936). A name the system's code
// page cannot hold is not used: that run then has no such locale.
constexpr const char* kRootNameOfRun = "VORN_TEST_ROOT_NAME";

std::string rootNameOrRuns(const std::string& rootName) {
    const char* ofRun = std::getenv(kRootNameOfRun);
    if (!rootName.empty() || ofRun == nullptr) return rootName;
    // The environment's text is in the system's code page.
    const std::string name = platform::systemToUtf8(ofRun);
    return heldBySystem(name) ? name : "";
}

}  // namespace

HostProgramTest::HostProgramTest(const std::string& rootName)
    : workspace("VORN", rootNameOrRuns(rootName)) {
    // As main() does: an interrupt only raises the program's flag.
    platform::catchInterrupts();
    workspace.installReader();
    // Even without cards the scenario names port 1001, so initialisation succeeds.
    useCards("");
    workspace.writeConfig("");
}

HostProgramTest::~HostProgramTest() {
    platform::releaseInterrupts();
    // An interrupt raised by one test would otherwise still be pending in the next.
    platform::clearInterrupt();
}

void HostProgramTest::useCards(const std::string& cards) {
    workspace.writeScenario("port = 1001\n" + cards);
}

int runAsNewProcess(const std::vector<std::string>& args, const vorn_host::Streams& streams) {
    CHardwareMgr::Instance()->reset();
    return vorn_host::runHostProgram(args, streams);
}

RunResult HostProgramTest::run(const std::vector<std::string>& args, bool errIsTerminal) {
    std::ostringstream out;
    std::ostringstream err;
    vorn_host::Streams streams{out, err, errIsTerminal};
    if (serialPortListed) streams.serialPortListed = serialPortListed;
    const int status = runAsNewProcess(args, streams);
    return {status, out.str(), err.str()};
}

std::vector<Json> HostProgramTest::runJsonLines(std::vector<std::string> args, int expectedStatus) {
    args.insert(args.begin(), "--json");
    last = run(args);
    EXPECT_EQ(last.status, expectedStatus) << last.err;
    std::vector<Json> objects;
    std::istringstream lines(last.out);
    std::string line;
    while (std::getline(lines, line)) {
        // Parsing without exceptions turns a bad line into a reported failure, and an empty object
        // takes its place in the list.
        Json object = Json::parse(line, nullptr, false);
        EXPECT_TRUE(object.is_object()) << "not a JSON object: " << line;
        objects.push_back(object.is_object() ? object : Json::object());
    }
    return objects;
}

Json HostProgramTest::runJson(std::vector<std::string> args, int expectedStatus) {
    std::vector<Json> objects = runJsonLines(std::move(args), expectedStatus);
    EXPECT_FALSE(objects.empty()) << "no JSON object";
    // Only the closing object says whether the command succeeded.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Of three objects the checks expect false, false, true.
        EXPECT_EQ(objects[i].contains("ok"), i + 1 == objects.size())
            << "not one closing JSON object: " << last.out;
    }
    return objects.empty() ? Json::object() : objects.back();
}

void HostProgramTest::atPause(std::uint32_t ms, std::function<void(int n)> action) {
    // The count is shared because it must outlive this call and stay one count when the handler is
    // copied.
    auto count = std::make_shared<int>(0);
    platform::setSleepHandler([ms, count, action](std::uint32_t slept) {
        if (slept == ms) action(++*count);
    });
}

void HostProgramTest::interruptAtPause(std::uint32_t ms, int n) {
    atPause(ms, [n](int pause) {
        if (pause == n) std::raise(SIGINT);
    });
}

}  // namespace vorn_test

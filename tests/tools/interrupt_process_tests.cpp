// vorn-host as a process: SIGINT (Ctrl-C) or SIGTERM during poll --watch
// closes the reader's port, prints the closing object and exits 130. Built
// on POSIX systems only; on Windows the same handler is reached through the
// C runtime's signals, which the in-process tests raise.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

#include "host_program_fixture.h"

namespace vorn_test {
namespace {

constexpr int kReadTimeoutMs = 10000;

struct Child {
    pid_t pid = -1;
    int out = -1;  // the child's standard output
};

Child startProgram(const std::vector<std::string>& args) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    const std::string program = (binDirectory() / "vorn-host").string();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    return {pid, pipeEnds[0]};
}

// Appends what the pipe gives next; false at its end or after a timeout.
bool readMore(int fd, std::string& text) {
    pollfd waiting{fd, POLLIN, 0};
    if (::poll(&waiting, 1, kReadTimeoutMs) <= 0) return false;
    char buffer[512];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    text.append(buffer, static_cast<std::size_t>(n));
    return true;
}

bool readLine(int fd, std::string& text) {
    while (text.find('\n') == std::string::npos) {
        if (!readMore(fd, text)) return false;
    }
    return true;
}

std::string readToEnd(int fd, std::string text) {
    while (readMore(fd, text)) {
    }
    return text;
}

class ProcessInterruptTest : public HostProgramTest, public ::testing::WithParamInterface<int> {};

TEST_P(ProcessInterruptTest, ClosesThePortPrintsTheClosingObjectAndExits130) {
    useCards(kEmCard);
    const Child child = startProgram(
        {"--root", workspace.root().string(), "--json", "poll", "--watch", "--interval", "20"});
    ASSERT_GT(child.pid, 0);
    std::string out;
    ASSERT_TRUE(readLine(child.out, out)) << "no card line in time";
    kill(child.pid, GetParam());
    out = readToEnd(child.out, out);
    close(child.out);
    int status = 0;
    ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), kExitInterrupted);

    std::istringstream lines(out);
    std::vector<Json> objects;
    for (std::string line; std::getline(lines, line);) objects.push_back(Json::parse(line));
    ASSERT_EQ(objects.size(), 2u) << out;
    EXPECT_EQ(objects[0]["watch"], "arrived");
    EXPECT_EQ(objects[1]["watch"], "ended");
    EXPECT_EQ(objects[1]["interrupted"], true);
    EXPECT_EQ(workspace.trace().back(), "VRN_Close(1001) = 1");
}

INSTANTIATE_TEST_SUITE_P(Signals, ProcessInterruptTest, ::testing::Values(SIGINT, SIGTERM),
                         [](const auto& info) {
                             return std::string(info.param == SIGINT ? "Sigint" : "Sigterm");
                         });

}  // namespace
}  // namespace vorn_test

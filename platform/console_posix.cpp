// sigaction for SIGINT and SIGTERM; isatty; the standard streams as they are.
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <iostream>

#include "platform/console.h"

namespace platform {

namespace {

constexpr int kCaught[] = {SIGINT, SIGTERM};
std::atomic<bool> pending{false};
static_assert(std::atomic<bool>::is_always_lock_free, "safe in a signal handler");

void install(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (int signal : kCaught) sigaction(signal, &action, nullptr);
}

void onInterrupt(int signal) {
    if (pending.exchange(true)) {
        install(SIG_DFL);
        raise(signal);
    }
}

}  // namespace

void catchInterrupts() { install(onInterrupt); }
void releaseInterrupts() { install(SIG_DFL); }
bool interruptRequested() { return pending.load(); }
void clearInterrupt() { pending.store(false); }

bool standardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

bool consoleOfItsOwn() { return false; }
void waitForKey() {}

// A POSIX terminal takes UTF-8 as it is.
std::ostream& textOutput() { return std::cout; }
std::ostream& textError() { return std::cerr; }
std::ostream& dataOutput() { return std::cout; }

}  // namespace platform

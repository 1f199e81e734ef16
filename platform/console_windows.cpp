// The C runtime's signals: it turns Ctrl-C into SIGINT and Ctrl-Break into
// SIGBREAK from its own console handler. A handler is reset to the default
// when it runs, so it installs itself again.
#include <io.h>

#include <atomic>
#include <csignal>
#include <cstdio>

#include "platform/console.h"

namespace platform {

namespace {

constexpr int kCaught[] = {SIGINT, SIGBREAK, SIGTERM};
std::atomic<bool> pending{false};
static_assert(std::atomic<bool>::is_always_lock_free, "safe in a signal handler");

void install(void (*handler)(int)) {
    for (int signal : kCaught) std::signal(signal, handler);
}

void onInterrupt(int signal) {
    if (pending.exchange(true)) {
        install(SIG_DFL);
        std::raise(signal);
        return;
    }
    std::signal(signal, onInterrupt);
}

}  // namespace

void catchInterrupts() { install(onInterrupt); }
void releaseInterrupts() { install(SIG_DFL); }
bool interruptRequested() { return pending.load(); }
void clearInterrupt() { pending.store(false); }

bool standardErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

}  // namespace platform

// The host's message box (AllMessageBox in host/translation.h) and its
// replaceable display (host_seam::setMessageBoxDisplay in host/seams.h).
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

#include "journal_internal.h"
#include "host/seams.h"
#include "host/translation.h"
#include "platform/tooling.h"

namespace {

struct DisplayState {
    std::mutex mutex;
    host_seam::MessageBoxDisplay display;  // empty: standard error
};

DisplayState& state() {
    static DisplayState* const instance = new DisplayState;  // never freed
    return *instance;
}

constexpr int kIdOk = 1;

}  // namespace

namespace host_seam {

void setMessageBoxDisplay(MessageBoxDisplay display) {
    DisplayState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.display = std::move(display);
}

}  // namespace host_seam

int AllMessageBox(const char* text, unsigned int flags, unsigned int third) {
    const std::string message = text != nullptr ? text : "";
    host_internal::recordMessageBox("AllMessageBox(" + std::to_string(flags) + ")",
                                    {message, flags, third});
    host_seam::MessageBoxDisplay display;
    {
        DisplayState& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        display = s.display;  // called unlocked: it may show another box
    }
    if (display) return display(message, flags, third);
    const std::string line =
        "[message flags=" + std::to_string(flags) + "] " + platform::cp936ToUtf8(message) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    return kIdOk;
}

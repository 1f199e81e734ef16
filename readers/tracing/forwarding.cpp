/*
 * Keeps trouble with tracing away from the forwarded call: exceptions end inside these methods,
 * and one thrown while an argument is added empties line_, after which later steps do nothing.
 */
#include "readers/tracing/forwarding.h"

#include <mutex>

namespace tracing {

namespace {

constexpr const char* kTraceFile = "trace.log";

std::mutex& traceMutex() {
    static std::mutex mutex;
    return mutex;
}

// Worked out on first use, under the trace mutex, and then kept.
const std::string& tracePath() {
    static const std::string path = fileBesideThisLibrary(kTraceFile);
    return path;
}

}  // namespace

ForwardedCall::ForwardedCall(const char* entryName) noexcept : name_(entryName) {
    try {
        line_.emplace(entryName);
    } catch (...) {
        // Left untraced; the call is still forwarded.
    }
}

ForwardedCall& ForwardedCall::arg(long long value) noexcept {
    try {
        if (line_) line_->arg(value);
    } catch (...) {
        // Drops the whole line, since one lacking an argument would look like a different call.
        line_.reset();
    }
    return *this;
}

ForwardedCall& ForwardedCall::argBytes(const std::uint8_t* data, std::size_t count) noexcept {
    try {
        if (line_) line_->arg(simulated::hexBytes(data, count));
    } catch (...) {
        line_.reset();
    }
    return *this;
}

void ForwardedCall::finish(long long result, const char* note) noexcept {
    if (!line_) return;
    try {
        const std::string line = line_->finish(result) + note;
        // Held for the append alone, so threads write whole lines in turn while their real calls
        // may still overlap.
        std::lock_guard<std::mutex> lock(traceMutex());
        simulated::appendTraceLine(tracePath(), line);
    } catch (...) {
        // The caller gets the real result whether or not the line is written.
    }
}

}  // namespace tracing

#include "readers/tracing/forwarding.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "platform/platform.h"
#include "readers/trace_line/trace_record.h"
#include "readers/tracing/private_form.h"
#include "readers/tracing/settings.h"
#include "vendor/id_card_record.h"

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

using Clock = std::chrono::steady_clock;

// The time the trace's times count from: the first call of this load.
Clock::time_point firstCall() {
    static const Clock::time_point first = Clock::now();
    return first;
}

long long millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
}

bool keepsPersonal() {
    static const bool keep = keepsPersonalData(readSettings());
    return keep;
}

// Drawn afresh at each load; taken only under the trace's lock.
Placeholders& placeholders() {
    static Placeholders made = Placeholders::fresh();
    return made;
}

// The file the block names, as it is when the real call returns: its size,
// or none. Only a regular file is read, without waiting.
std::optional<std::uint64_t> photoSize(const std::uint8_t* block) {
    const vendor::FieldLayout field = vendor::id_field::kPhotoPath;
    const char* start = reinterpret_cast<const char*>(block + field.offset);
    const void* end = std::memchr(start, 0, field.width);
    const std::string path(start,
                           end == nullptr ? field.width : static_cast<const char*>(end) - start);
    if (path.empty()) return std::nullopt;
    const std::optional<std::string> content = platform::regularFileContent(path);
    if (!content) return std::nullopt;
    return content->size();
}

}  // namespace

ForwardedCall::ForwardedCall(const char* entryName) noexcept : name_(entryName) {
    try {
        firstCall();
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

ForwardedCall& ForwardedCall::lookupBuffer(const std::uint8_t* buffer16) noexcept {
    recordsLookup_ = true;
    lookup_ = buffer16;
    return *this;
}

ForwardedCall& ForwardedCall::identityBuffer(const std::uint8_t* buffer2048) noexcept {
    recordsIdentity_ = true;
    identity_ = buffer2048;
    return *this;
}

// Called under the trace's lock: the placeholders are shared.
std::string ForwardedCall::followOnLines() const {
    const Clock::time_point now = Clock::now();
    std::string lines = simulated::timeLine(millisecondsBetween(firstCall(), started_),
                                            millisecondsBetween(started_, now));
    const bool keep = keepsPersonal();
    if (recordsLookup_) {
        if (lookup_ == nullptr) {
            lines += simulated::lookupLine(nullptr);
        } else {
            std::uint8_t copy[vendor::kLookupBufferSize];
            std::memcpy(copy, lookup_, sizeof copy);
            if (!keep) placeholders().hideLookup(copy);
            lines += simulated::lookupLine(copy);
        }
    }
    if (recordsIdentity_) {
        if (identity_ == nullptr) {
            lines += simulated::blockLine(nullptr) + simulated::photoLine(std::nullopt);
        } else {
            std::vector<std::uint8_t> copy(identity_, identity_ + vendor::kIdCardRecordSize);
            if (!keep) placeholders().hideIdentityBlock(copy.data());
            // The photo's bytes stay out of the trace; its size is enough.
            lines += simulated::blockLine(copy.data()) + simulated::photoLine(photoSize(identity_));
        }
    }
    return lines;
}

void ForwardedCall::finish(long long result, const char* note) noexcept {
    if (!line_) return;
    try {
        std::lock_guard<std::mutex> lock(traceMutex());
        // The line of the call stays as it was; what replays it follows.
        std::string line = line_->finish(result) + note + "\n" + followOnLines();
        line.pop_back();
        simulated::appendTraceLine(tracePath(), line);
    } catch (...) {
        // The caller gets the real result whether or not the line is written.
    }
}

}  // namespace tracing

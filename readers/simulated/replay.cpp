#include "readers/simulated/replay.h"

#include "platform/platform.h"

namespace simulated {

namespace {

constexpr unsigned long kLongestPauseMs = 600000;
constexpr const char* kUnreadable = "the trace file cannot be read";

bool hasNote(const std::string& trace) {
    return trace.rfind(kNoteMark, 0) == 0 ||
           trace.find(std::string("\n") + kNoteMark) != std::string::npos;
}

bool isAbsolute(const std::string& path) {
    return (!path.empty() && (path[0] == '\\' || path[0] == '/')) ||
           (path.size() > 1 && path[1] == ':');
}

}  // namespace

ReplayStep replayStep(const std::optional<std::string>& recorded, const std::string& ownTrace,
                      const std::string& call) {
    ReplayStep step;
    if (hasNote(ownTrace)) return step;
    if (!recorded) {
        step.note = refusalNote(TraceDamage{0, kUnreadable});
        return step;
    }
    ParsedTrace parsed = parseTrace(*recorded);
    if (parsed.damage) {
        step.note = refusalNote(*parsed.damage);
        return step;
    }
    const std::size_t place = callsOfTrace(ownTrace).size();
    if (place >= parsed.calls.size() || parsed.calls[place].call != call) {
        const std::string expected = place < parsed.calls.size() ? parsed.calls[place].call : "";
        step.note = divergenceNote(Divergence{place + 1, expected, call});
        return step;
    }
    step.answer = std::move(parsed.calls[place]);
    return step;
}

std::string replayFilePath(const std::string& folder, const std::string& value) {
    if (isAbsolute(value)) return value;
    return platform::nativePath(folder + "\\" + value);
}

unsigned long replayPauseMs(long long tookMs, double speed) {
    if (speed <= 0 || tookMs <= 0) return 0;
    const double pause = static_cast<double>(tookMs) / speed;
    return pause >= kLongestPauseMs ? kLongestPauseMs : static_cast<unsigned long>(pause);
}

}  // namespace simulated

// Any bytes as a trace to replay, through simulated::parseTrace:
//  - it refuses with a line of the text (1 up to one past the last), or
//    gives calls in the order of their lines;
//  - a text that does not end its last line is refused;
//  - the calls written back in the trace's format parse to the same calls;
//  - a replay that asks exactly the recorded calls finds no divergence, and
//    one that stops a call early diverges at that call.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/oracles.h"
#include "readers/trace_line/trace_record.h"

using oracle::require;

namespace {

std::size_t lineCount(const std::string& text) {
    std::size_t lines = 0;
    for (char c : text) lines += c == '\n';
    return lines + 1;
}

std::string writtenBack(const std::vector<simulated::RecordedCall>& calls) {
    std::string text;
    for (const simulated::RecordedCall& call : calls) {
        text += call.call + " = " + std::to_string(call.result) + "\n";
        if (call.atMs) text += simulated::timeLine(*call.atMs, *call.tookMs);
        if (call.lookup) {
            text += call.lookup->empty() ? simulated::lookupLine(nullptr)
                                         : simulated::lookupLine(call.lookup->data());
        }
        if (call.block) {
            text += call.block->empty() ? simulated::blockLine(nullptr)
                                        : simulated::blockLine(call.block->data());
        }
        if (call.photoRecorded) text += simulated::photoLine(call.photoSize);
    }
    return text;
}

bool sameCalls(const std::vector<simulated::RecordedCall>& a,
               const std::vector<simulated::RecordedCall>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].call != b[i].call || a[i].result != b[i].result || a[i].atMs != b[i].atMs ||
            a[i].tookMs != b[i].tookMs || a[i].lookup != b[i].lookup || a[i].block != b[i].block ||
            a[i].photoRecorded != b[i].photoRecorded || a[i].photoSize != b[i].photoSize) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const simulated::ParsedTrace parsed = simulated::parseTrace(text);
    if (parsed.damage) {
        require(parsed.damage->line >= 1 &&
                    static_cast<std::size_t>(parsed.damage->line) <= lineCount(text),
                "a refusal names a line of the text");
        require(!parsed.damage->problem.empty(), "a refusal says why");
        return 0;
    }
    require(text.empty() || text.back() == '\n', "a last line without its end is refused");
    int previous = 0;
    std::vector<std::string> asked;
    for (const simulated::RecordedCall& call : parsed.calls) {
        require(call.line > previous, "calls come in the order of their lines");
        previous = call.line;
        asked.push_back(call.call);
    }
    const simulated::ParsedTrace again = simulated::parseTrace(writtenBack(parsed.calls));
    require(!again.damage, "the calls written back parse");
    require(sameCalls(parsed.calls, again.calls), "the calls written back are the same calls");
    require(!simulated::firstDivergence(parsed.calls, asked),
            "asking the recorded calls does not diverge");
    if (!asked.empty()) {
        asked.pop_back();
        const auto stopped = simulated::firstDivergence(parsed.calls, asked);
        require(stopped && stopped->call == parsed.calls.size() && stopped->asked.empty(),
                "stopping a call early diverges at that call");
    }
    return 0;
}

// A replayable trace: each call line ("VRN_Init(1001,115200) = 1", as
// trace_line.h builds it) followed by lines of its own that begin with two
// blanks: when the call came and how long it took, the buffers the library
// filled, and the photo file. A reader of call lines alone skips them, so a
// trace of either kind reads as before. README.md in readers/tracing/ gives
// every form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace simulated {

// What a follow-on line begins with.
constexpr const char* kFollowOnIndent = "  ";
constexpr const char* kTimeKey = "time";      // "  time <ms since the first call> <ms it took>"
constexpr const char* kLookupKey = "lookup";  // "  lookup <hex of the 16 bytes>|null"
constexpr const char* kBlockKey = "block";    // "  block <hex of the identity block>|null"
constexpr const char* kPhotoKey = "photo";    // "  photo <size in bytes>|none"
constexpr const char* kNullBuffer = "null";
constexpr const char* kNoPhoto = "none";

// A line of a reader's own notes, never a call: "!diverged ...".
constexpr char kNoteMark = '!';
// A line that whoever edits a trace may add.
constexpr char kCommentMark = '#';

struct RecordedCall {
    int line = 0;      // of the call line, from 1
    std::string call;  // "VRN_Init(1001,115200)": the entry and its arguments
    std::string entry;
    long long result = 0;
    std::optional<long long> atMs;
    std::optional<long long> tookMs;
    // Absent: not recorded; present and empty: the buffer was null.
    std::optional<std::vector<std::uint8_t>> lookup;
    std::optional<std::vector<std::uint8_t>> block;
    bool photoRecorded = false;
    std::optional<std::uint64_t> photoSize;  // none: no photo file after the call
};

struct TraceDamage {
    int line = 0;         // 0: the file as a whole
    std::string problem;  // English, e.g. "the line is cut short"
};

struct ParsedTrace {
    std::vector<RecordedCall> calls;
    std::optional<TraceDamage> damage;  // set: the trace is refused
};

// Reads a whole trace. Blank lines, comments ("#") and notes ("!") are
// skipped; anything else that is no call line or follow-on line of its
// call, a follow-on line a call does not have, twice or badly formed, a
// timed call without its buffers, and a last line without its line end are
// damage.
ParsedTrace parseTrace(const std::string& text);

// The follow-on lines, each with its line end.
std::string timeLine(long long atMs, long long tookMs);
std::string lookupLine(const std::uint8_t* buffer16);
std::string blockLine(const std::uint8_t* block);
std::string photoLine(std::optional<std::uint64_t> size);

// The calls of a reader's own trace (its call lines, "VRN_x(...)" without
// the result), in order.
std::vector<std::string> callsOfTrace(const std::string& text);

// Where the calls asked of a replaying reader first leave the recorded ones.
struct Divergence {
    std::size_t call = 0;  // from 1
    std::string recorded;  // empty: the recording had no more calls
    std::string asked;     // empty: the plug-in made no more calls
};

std::optional<Divergence> firstDivergence(const std::vector<RecordedCall>& recorded,
                                          const std::vector<std::string>& asked);

// The reader's note of it: "!diverged at call 9: recorded VRN_Close(1001),
// asked VRN_Close(1002)".
std::string divergenceNote(const Divergence& divergence);
// The reader's note of a replay it refused: "!replay refused: line 3: ...".
std::string refusalNote(const TraceDamage& damage);

}  // namespace simulated

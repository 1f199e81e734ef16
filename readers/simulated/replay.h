// Replay: the simulated reader answers each call with the call of the same
// place in a recorded trace (scenario key replay), as long as the plug-in
// asks what was asked then. The place is counted from the reader's own
// trace, which outlives the unloads of the library, as init_failures is.
#pragma once

#include <optional>
#include <string>

#include "readers/trace_line/trace_record.h"

namespace simulated {

// What the reader does with one call.
struct ReplayStep {
    std::optional<RecordedCall> answer;  // set: answer as recorded
    std::string note;                    // non-empty: the first note of this replay
};

// recorded: the trace's text, nullopt when it cannot be read; ownTrace: the
// reader's trace so far; call: "VRN_x(...)" of this call. Once the reader
// has noted a refusal or a divergence, it answers nothing more.
ReplayStep replayStep(const std::optional<std::string>& recorded, const std::string& ownTrace,
                      const std::string& call);

// The trace file that the scenario's value names: a relative one lies in
// the device folder.
std::string replayFilePath(const std::string& folder, const std::string& value);

// How long to stay in a replayed call: the recorded duration at speed (1:
// as recorded, 2: twice as fast; 0: no pause).
unsigned long replayPauseMs(long long tookMs, double speed);

}  // namespace simulated

// The state of the one simulated reader behind this library: the device
// folder it was loaded from, the port opened by VRN_Init, and the frame of
// every entry call (scenario, delay, overlap check, lock, trace line).
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "readers/simulated/scenario.h"
#include "readers/trace_line/trace_line.h"

namespace simulated {

// Files of the device folder, in the platform's native form.
struct DevicePaths {
    std::string folder;        // holds the loaded library
    std::string scenario;      // <folder>/scenario.txt
    std::string trace;         // <folder>/trace.log
    std::string photo;         // <folder>/zp.bmp
    std::string missingPhoto;  // <folder>/missing/zp.bmp, never written
};

const DevicePaths& devicePaths();

// While it lives a call is inside the reader, for call_ms at least. One that
// begins while another is inside is an overlap, numbered from 1 since the
// library was loaded.
class InsideReader {
  public:
    explicit InsideReader(std::uint32_t callMs);
    ~InsideReader();
    InsideReader(const InsideReader&) = delete;
    InsideReader& operator=(const InsideReader&) = delete;

    long long overlap() const { return overlap_; }  // 0: no other call was inside

  private:
    long long overlap_ = 0;
};

// What a replayed call fills and changes beside its result.
struct ReplayEffects {
    std::uint8_t* lookup16 = nullptr;      // VRN_LookupCard's buffer
    std::uint8_t* identity2048 = nullptr;  // VRN_ReadMefire's buffer
    std::optional<int> opens;              // VRN_Init's port, opened on success
    std::optional<int> closes;             // VRN_Close's port, closed on success
};

// One entry call. Construction reads the scenario, sleeps delay_ms, enters
// the reader (an overlap is noted, call_ms passes) and then holds the
// reader's state for the rest of the call, so the simulation itself stays
// whole. finish() appends the trace line, marked when the call overlapped.
class Call {
  public:
    explicit Call(const char* entryName);
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

    const Scenario& scenario() const { return scenario_; }
    const DevicePaths& paths() const { return paths_; }
    bool portOpen() const;

    // VRN_Init and VRN_Close; see README.md for the rules.
    bool open(int port, int baud);
    bool close(int port);

    Call& arg(long long value);
    Call& arg(const std::string& text);

    // With scenario key replay, once the arguments are given: the recorded
    // result, after the recorded pause and with the recorded buffers and
    // photo. nullopt when the call is not replayed, because there is no
    // replay or it has ended (a divergence, a refused trace): the cards are
    // then gone and the call goes on as on a reader without them.
    std::optional<long long> replay(const ReplayEffects& effects = {});

    // Appends "<entry>(<args>) = <result>" to the trace and returns result.
    template <typename Result>
    Result finish(Result result) {
        appendTraceLine(paths_.trace,
                        withOverlapMark(line_.finish(static_cast<long long>(result))));
        return result;
    }

  private:
    std::string withOverlapMark(const std::string& line) const;

    const DevicePaths& paths_;
    Scenario scenario_;
    InsideReader inside_;
    std::unique_lock<std::mutex> lock_;
    TraceLine line_;
};

}  // namespace simulated

// The state of the one simulated reader behind this library: the device
// folder it was loaded from, the port opened by VRN_Init, and the frame of
// every entry call (scenario, delay, lock, trace line).
#pragma once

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

// One entry call. Construction reads the scenario, sleeps delay_ms and then
// holds the reader for the rest of the call, so calls from several threads
// take turns as on one cable. finish() appends the trace line.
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

    // Appends "<entry>(<args>) = <result>" to the trace and returns result.
    template <typename Result>
    Result finish(Result result) {
        appendTraceLine(paths_.trace, line_.finish(static_cast<long long>(result)));
        return result;
    }

  private:
    const DevicePaths& paths_;
    Scenario scenario_;
    std::unique_lock<std::mutex> lock_;
    TraceLine line_;
};

}  // namespace simulated

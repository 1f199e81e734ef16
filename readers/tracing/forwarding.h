// One forwarded call: the trace line is built from the arguments, the call
// goes to the real entry of the same name, and the line is written with the
// result once that returns, followed by the lines that make it replayable:
// its time, and the buffers the real entry filled (trace_record.h).
// Tracing is best effort: the real call is made even when the line cannot
// be built or written.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "readers/trace_line/trace_line.h"
#include "readers/tracing/real_library.h"

namespace tracing {

class ForwardedCall {
  public:
    explicit ForwardedCall(const char* entryName) noexcept;

    ForwardedCall& arg(long long value) noexcept;
    // The bytes as the simulated reader traces them: lowercase hex, or null.
    ForwardedCall& argBytes(const std::uint8_t* data, std::size_t count) noexcept;
    // The buffers to record once the real entry has filled them.
    ForwardedCall& lookupBuffer(const std::uint8_t* buffer16) noexcept;
    ForwardedCall& identityBuffer(const std::uint8_t* buffer2048) noexcept;

    // The real entry's result, or failure when it cannot be reached.
    template <typename EntryType, typename Result, typename... Args>
    Result to(Result failure, Args... args) noexcept {
        static_assert(std::is_same_v<std::invoke_result_t<EntryType, Args...>, Result>,
                      "the failure value has the entry's result type");
        const RealEntry real = findRealEntry(name_);
        if (real.entry == nullptr) {
            finish(failure, real.note);
            return failure;
        }
        started_ = std::chrono::steady_clock::now();
        const Result result = reinterpret_cast<EntryType>(real.entry)(args...);
        finish(result, "");
        return result;
    }

  private:
    // Appends the line with its result and note to trace.log in this
    // library's folder.
    void finish(long long result, const char* note) noexcept;
    std::string followOnLines() const;

    const char* name_;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    bool recordsLookup_ = false;
    const std::uint8_t* lookup_ = nullptr;
    bool recordsIdentity_ = false;
    const std::uint8_t* identity_ = nullptr;
    std::optional<simulated::TraceLine> line_;  // empty once it could not be built
};

}  // namespace tracing

// The trace: one line per entry call, appended to trace.log in the device
// folder, e.g. "VRN_Init(1001,115200) = 1". README.md gives every form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace simulated {

// Builds one trace line: name, then the arguments in parentheses joined by
// ",", then " = " and the result.
class TraceLine {
  public:
    explicit TraceLine(const char* entryName);
    TraceLine& arg(long long value);
    TraceLine& arg(const std::string& text);
    std::string finish(long long result) const;
    // The entry and its arguments, "VRN_Init(1001,115200)": what a replay
    // compares.
    std::string call() const { return text_ + ')'; }

  private:
    std::string text_;
    bool firstArg_ = true;
};

// Ends the line of a call of the simulated reader that began while another
// call was still inside it, followed by how many such calls there have been
// since the library was loaded, e.g. "VRN_Beep2(5) = 1 !overlap 1". On one
// cable such calls garble each other.
constexpr const char* kOverlapMark = " !overlap ";

// The bytes of a VRN_WriteMefire that a trace line shows: one Mifare block.
constexpr std::size_t kTracedWriteBytes = 16;

// Lowercase hex of count bytes, "null" when data is null.
std::string hexBytes(const std::uint8_t* data, std::size_t count);

// Appends line and a "\n" to the file, then closes it.
void appendTraceLine(const std::string& tracePath, const std::string& line);

// The number of "VRN_Init(p,b) = r" lines in the trace with p == port and
// b == baud (any b when baud is 0), whatever their result r. A missing trace
// has none.
int countInitLines(const std::string& tracePath, int port, int baud);

}  // namespace simulated

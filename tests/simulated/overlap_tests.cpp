// call_ms and the overlap check: a call that begins while another is still
// inside the reader is marked in the trace and numbered, so a suite that
// drives the reader from several threads can fail on it.
#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "reader_test.h"
#include "readers/trace_line/trace_line.h"

namespace sim_test {
namespace {

// Long enough that calls started together are inside at the same time.
constexpr const char* kSlowCalls = "call_ms = 300\n";

struct OverlapCase {
    const char* name;
    int threads;  // each makes one VRN_GT_Halt; 0: two calls on this thread
    std::vector<std::string> marks;
};

void PrintTo(const OverlapCase& c, std::ostream* out) { *out << c.name; }

const OverlapCase kOverlapCases[] = {
    {"OneAfterAnother", 0, {}},
    {"TwoAtOnce", 2, {"1"}},
    {"ThreeAtOnce", 3, {"1", "2"}},
};

class OverlapTest : public ReaderTest, public ::testing::WithParamInterface<OverlapCase> {
  protected:
    void haltFrom(int threads) {
        if (threads == 0) {
            EXPECT_EQ(vrn().halt(), 1);
            EXPECT_EQ(vrn().halt(), 1);
            return;
        }
        std::atomic<bool> go{false};
        std::vector<std::thread> callers;
        for (int i = 0; i < threads; ++i) {
            callers.emplace_back([this, &go] {
                while (!go.load()) std::this_thread::yield();
                EXPECT_EQ(vrn().halt(), 1);
            });
        }
        go = true;
        for (std::thread& caller : callers) caller.join();
    }
};

TEST_P(OverlapTest, MarksEveryCallThatBeganWhileAnotherWasInside) {
    openWith(kSlowCalls);
    haltFrom(GetParam().threads);
    std::vector<std::string> marks;
    for (const std::string& line : device.trace()) {
        const std::size_t mark = line.find(simulated::kOverlapMark);
        if (mark == std::string::npos) {
            EXPECT_EQ(line, "VRN_GT_Halt() = 1");
            continue;
        }
        EXPECT_EQ(line.substr(0, mark), "VRN_GT_Halt() = 1");
        marks.push_back(line.substr(mark + std::string(simulated::kOverlapMark).size()));
    }
    std::sort(marks.begin(), marks.end());
    EXPECT_EQ(marks, GetParam().marks);
}

INSTANTIATE_TEST_SUITE_P(Calls, OverlapTest, ::testing::ValuesIn(kOverlapCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sim_test

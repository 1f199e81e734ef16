// Heap allocations of this process, counted while switched on: the
// benchmark program replaces malloc and its kin, so the plug-in's, the
// host's and the C++ runtime's allocations are all seen.
#pragma once

#include <cstdint>

namespace vorn_bench {

void countAllocations(bool on);
// The count since the last take.
std::uint64_t takeAllocationCount();

}  // namespace vorn_bench

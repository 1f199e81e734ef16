#include "benchmarks/allocation_count.h"

#include <atomic>
#include <cstddef>

// glibc's own allocator, under its internal names.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void __libc_free(void* block);
}

namespace {

std::atomic<bool> counting{false};
std::atomic<std::uint64_t> allocations{0};

void counted() {
    if (counting.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
}

}  // namespace

namespace vorn_bench {

void countAllocations(bool on) { counting.store(on); }

std::uint64_t takeAllocationCount() { return allocations.exchange(0); }

}  // namespace vorn_bench

// Defined in the program, so every module of the process calls these.
extern "C" {

void* malloc(std::size_t size) {
    counted();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
    counted();
    return __libc_calloc(count, size);
}

void* realloc(void* block, std::size_t size) {
    counted();
    return __libc_realloc(block, size);
}

void free(void* block) { __libc_free(block); }

}  // extern "C"

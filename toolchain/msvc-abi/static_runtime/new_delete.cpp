// The replaceable allocation functions and std::nothrow, which a cl build
// takes from msvcrt.lib's static objects: ucrtbase's heap, the new handler
// (_callnewh) and std::bad_alloc when it fails.
#include <malloc.h>
#include <stdlib.h>

#include <new>

// Each allocation ends in one of two loops, over malloc or over _aligned_malloc: try, ask the new
// handler through _callnewh, then try again or throw. Array forms forward to the scalar ones;
// nothrow forms wrap the throwing ones and turn an exception into null. The deletes keep the same
// split, free for plain blocks and _aligned_free for aligned ones. The two must not be mixed,
// because _aligned_malloc returns an address inside a larger block, which free cannot take.
extern "C" _ACRTIMP int __cdecl _callnewh(size_t size);

namespace std {
const nothrow_t nothrow{};
}

namespace {
[[noreturn]] void failAllocation(size_t size) {
    // The compiler passes a size of all ones when the byte count of new T[n] overflows, so this
    // case is reported as a bad array length.
    if (size == static_cast<size_t>(-1)) throw std::bad_array_new_length{};
    throw std::bad_alloc{};
}
}  // namespace

void* __cdecl operator new(size_t size) {
    for (;;) {
        // malloc(0) may return null, which would look like a failure; asking for one byte avoids
        // that.
        if (void* block = malloc(size == 0 ? 1 : size)) return block;
        // Nonzero means a handler ran and may have released memory, so the loop tries again; on
        // zero failAllocation leaves by throwing.
        if (_callnewh(size) == 0) failAllocation(size);
    }
}

void* __cdecl operator new(size_t size, std::align_val_t align) {
    for (;;) {
        if (void* block = _aligned_malloc(size == 0 ? 1 : size, static_cast<size_t>(align))) {
            return block;
        }
        if (_callnewh(size) == 0) failAllocation(size);
    }
}

void* __cdecl operator new[](size_t size) { return operator new(size); }
void* __cdecl operator new[](size_t size, std::align_val_t align) {
    return operator new(size, align);
}

void* __cdecl operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (...) {
        // Whatever a new handler throws ends here too, not just bad_alloc.
        return nullptr;
    }
}
void* __cdecl operator new[](size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new[](size);
    } catch (...) {
        return nullptr;
    }
}
void* __cdecl operator new(size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return operator new(size, align);
    } catch (...) {
        return nullptr;
    }
}
void* __cdecl operator new[](size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return operator new[](size, align);
    } catch (...) {
        return nullptr;
    }
}

void __cdecl operator delete(void* block) noexcept { free(block); }
void __cdecl operator delete(void* block, size_t) noexcept { free(block); }
void __cdecl operator delete(void* block, const std::nothrow_t&) noexcept { free(block); }
void __cdecl operator delete[](void* block) noexcept { free(block); }
void __cdecl operator delete[](void* block, size_t) noexcept { free(block); }
void __cdecl operator delete[](void* block, const std::nothrow_t&) noexcept { free(block); }
void __cdecl operator delete(void* block, std::align_val_t) noexcept { _aligned_free(block); }
void __cdecl operator delete(void* block, size_t, std::align_val_t) noexcept {
    _aligned_free(block);
}
void __cdecl operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    _aligned_free(block);
}
void __cdecl operator delete[](void* block, std::align_val_t) noexcept { _aligned_free(block); }
void __cdecl operator delete[](void* block, size_t, std::align_val_t) noexcept {
    _aligned_free(block);
}
void __cdecl operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    _aligned_free(block);
}

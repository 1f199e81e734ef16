// The allocation functions as the Visual C++ runtime declares them. The
// replaceable ones and std::nothrow are defined in the static runtime part,
// as msvcrt.lib's static objects define them for a cl build.
#pragma once

#include <vcruntime.h>

#pragma pack(push, _CRT_PACKING)

extern "C++" {
namespace std {
// The explicit constructor keeps a bare {} argument from turning into a nothrow_t and choosing the
// non-throwing overload by accident.
struct nothrow_t {
    explicit nothrow_t() = default;
};
extern nothrow_t const nothrow;
// A separate type, not a plain size_t, so that the aligned operator delete(void*, align_val_t) and
// the sized operator delete(void*, size_t) remain different signatures.
enum class align_val_t : size_t {};
}  // namespace std

// The plain form reports failure by throwing std::bad_alloc, the nothrow form by returning null,
// so only callers of the latter have to test the result.
[[nodiscard]] _VCRT_ALLOCATOR void* __cdecl operator new(size_t _Size);
[[nodiscard]] _VCRT_ALLOCATOR void* __cdecl operator new(size_t _Size,
                                                         std::nothrow_t const&) noexcept;
[[nodiscard]] _VCRT_ALLOCATOR void* __cdecl operator new[](size_t _Size);
[[nodiscard]] _VCRT_ALLOCATOR void* __cdecl operator new[](size_t _Size,
                                                           std::nothrow_t const&) noexcept;
void __cdecl operator delete(void* _Block) noexcept;
// A delete expression does not pick this form. The compiler calls it when a constructor throws
// inside a new (std::nothrow) expression.
void __cdecl operator delete(void* _Block, std::nothrow_t const&) noexcept;
void __cdecl operator delete[](void* _Block) noexcept;
void __cdecl operator delete[](void* _Block, std::nothrow_t const&) noexcept;
// _Size has to be the size that was asked of operator new for this block.
void __cdecl operator delete(void* _Block, size_t _Size) noexcept;
void __cdecl operator delete[](void* _Block, size_t _Size) noexcept;

// The compiler picks the aligned forms for types whose alignment exceeds the default that plain
// new guarantees. A block from one of them must go back through a delete that takes align_val_t,
// with the same alignment.
[[nodiscard]] _VCRT_ALLOCATOR void* __cdecl operator new(size_t _Size, std::align_val_t _Al);
[[nodiscard]] _VCRT_ALLOCATOR void* __cdecl operator new(size_t _Size, std::align_val_t _Al,
                                                         std::nothrow_t const&) noexcept;
[[nodiscard]] _VCRT_ALLOCATOR void* __cdecl operator new[](size_t _Size, std::align_val_t _Al);
[[nodiscard]] _VCRT_ALLOCATOR void* __cdecl operator new[](size_t _Size, std::align_val_t _Al,
                                                           std::nothrow_t const&) noexcept;
void __cdecl operator delete(void* _Block, std::align_val_t _Al) noexcept;
void __cdecl operator delete(void* _Block, std::align_val_t _Al, std::nothrow_t const&) noexcept;
void __cdecl operator delete[](void* _Block, std::align_val_t _Al) noexcept;
void __cdecl operator delete[](void* _Block, std::align_val_t _Al, std::nothrow_t const&) noexcept;
void __cdecl operator delete(void* _Block, size_t _Size, std::align_val_t _Al) noexcept;
void __cdecl operator delete[](void* _Block, size_t _Size, std::align_val_t _Al) noexcept;

#ifndef __PLACEMENT_NEW_INLINE
#define __PLACEMENT_NEW_INLINE
// Allocates nothing and ignores the size: the caller supplies storage that is large enough and
// suitably aligned. The guard macro lets another header that uses the same macro define this
// function instead, without a redefinition.
[[nodiscard]] inline void* __cdecl operator new(size_t, void* _Where) noexcept { return _Where; }
// Called if the constructor throws during placement new. It does nothing, since the storage still
// belongs to the caller.
inline void __cdecl operator delete(void*, void*) noexcept {}
#endif
#ifndef __PLACEMENT_VEC_NEW_INLINE
#define __PLACEMENT_VEC_NEW_INLINE
[[nodiscard]] inline void* __cdecl operator new[](size_t, void* _Where) noexcept { return _Where; }
inline void __cdecl operator delete[](void*, void*) noexcept {}
#endif
}

#pragma pack(pop)

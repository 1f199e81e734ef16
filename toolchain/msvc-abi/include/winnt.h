// wine's winnt.h, without its i386 inline bodies of the 64-bit and pointer
// interlocked functions: clang has these as builtins and refuses their
// redefinition. Those bodies are renamed out of the way, so both the
// Interlocked* and the _Interlocked* names reach clang's builtins.
#pragma once

#define _InterlockedAnd64 __vorn_wine_InterlockedAnd64
#define _InterlockedCompareExchangePointer __vorn_wine_InterlockedCompareExchangePointer
#define _InterlockedExchangeAdd64 __vorn_wine_InterlockedExchangeAdd64
#define _InterlockedExchangePointer __vorn_wine_InterlockedExchangePointer
#define _InterlockedIncrement64 __vorn_wine_InterlockedIncrement64
#define _InterlockedDecrement64 __vorn_wine_InterlockedDecrement64
#define _InterlockedOr64 __vorn_wine_InterlockedOr64
#define _InterlockedXor64 __vorn_wine_InterlockedXor64
#include_next <winnt.h>
#undef _InterlockedAnd64
#undef _InterlockedCompareExchangePointer
#undef _InterlockedExchangeAdd64
#undef _InterlockedExchangePointer
#undef _InterlockedIncrement64
#undef _InterlockedDecrement64
#undef _InterlockedOr64
#undef _InterlockedXor64

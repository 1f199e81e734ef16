// 64-bit division and remainder, which the compiler calls on i386 as cl's
// runtime names them (_alldiv, _aulldiv, _allrem, _aullrem): operands on
// the stack, the callee pops them, the result in edx:eax. The work is a
// shift-and-subtract loop in C++ that the compiler does not turn back into
// these calls.
#include <stdint.h>

namespace {

// Returns n / d and leaves n % d in remainder.
uint64_t divideUnsigned(uint64_t n, uint64_t d, uint64_t* remainder) {
    if ((d >> 32) == 0 && (n >> 32) == 0) {
        // 32 bits each: the processor's divide, which also faults on d == 0.
        const uint32_t low = static_cast<uint32_t>(d);
        *remainder = static_cast<uint32_t>(n) % low;
        return static_cast<uint32_t>(n) / low;
    }
    if (d == 0) {
        volatile uint32_t zero = 0;
        *remainder = 0;
        return 1u / zero;  // the same fault as a 32-bit divide by zero
    }
    uint64_t quotient = 0;
    uint64_t rest = 0;
    for (int bit = 63; bit >= 0; --bit) {
        rest = (rest << 1) | ((n >> bit) & 1);
        if (rest >= d) {
            rest -= d;
            quotient |= uint64_t{1} << bit;
        }
    }
    *remainder = rest;
    return quotient;
}

uint64_t magnitude(int64_t value) {
    return value < 0 ? uint64_t{0} - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

}  // namespace

extern "C" {

uint64_t __cdecl vorn_udiv64(uint64_t n, uint64_t d) {
    uint64_t remainder = 0;
    return divideUnsigned(n, d, &remainder);
}
uint64_t __cdecl vorn_urem64(uint64_t n, uint64_t d) {
    uint64_t remainder = 0;
    divideUnsigned(n, d, &remainder);
    return remainder;
}
int64_t __cdecl vorn_sdiv64(int64_t n, int64_t d) {
    uint64_t remainder = 0;
    const uint64_t quotient = divideUnsigned(magnitude(n), magnitude(d), &remainder);
    return (n < 0) != (d < 0) ? static_cast<int64_t>(uint64_t{0} - quotient)
                              : static_cast<int64_t>(quotient);
}
int64_t __cdecl vorn_srem64(int64_t n, int64_t d) {
    uint64_t remainder = 0;
    divideUnsigned(magnitude(n), magnitude(d), &remainder);
    return n < 0 ? static_cast<int64_t>(uint64_t{0} - remainder) : static_cast<int64_t>(remainder);
}

// Each copies its two operands down as cdecl arguments, calls the C++ form
// and pops its own 16 bytes on return.
#define VORN_LONG_CALL(name, target)        \
    __declspec(naked) void name() {         \
        __asm { push dword ptr [esp + 16] } \
        __asm { push dword ptr[esp + 16] }  \
        __asm { push dword ptr [esp + 16] } \
        __asm { push dword ptr[esp + 16] }  \
        __asm { call target }               \
        __asm { add esp, 16 }               \
        __asm { ret 16 }                    \
    }
VORN_LONG_CALL(_alldiv, vorn_sdiv64)
VORN_LONG_CALL(_aulldiv, vorn_udiv64)
VORN_LONG_CALL(_allrem, vorn_srem64)
VORN_LONG_CALL(_aullrem, vorn_urem64)
#undef VORN_LONG_CALL

}  // extern "C"

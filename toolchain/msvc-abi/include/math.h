// wine's math.h with what the UCRT's math.h adds for C99 and C++:
// - the long double forms (long double is double in this ABI), and the C99
//   functions that ucrtbase exports but wine's header does not declare;
// - in C++, the classification and comparison functions as overloads in
//   place of wine's macros, as the standard library's <cmath> names them.
// Forms that the UCRT header defines inline are in the static runtime part.
#pragma once

#include_next <math.h>

#undef fpclassify
#undef signbit
#undef isinf
#undef isnan
#undef isnormal
#undef isfinite
#undef isgreater
#undef isgreaterequal
#undef isless
#undef islessequal
#undef islessgreater
#undef isunordered

#ifdef __cplusplus
extern "C" {
#endif
// C asks that double_t be at least as wide as double and float_t as float. These are the narrowest
// choices, so a float_t variable holds no more precision than a float.
typedef double double_t;
typedef float float_t;

// Exported by ucrtbase.
_ACRTIMP double __cdecl erfc(double);
_ACRTIMP float __cdecl erfcf(float);
// The product and sum are rounded once, at the end. With doubles, fma(0.1, 10.0, -1.0) gives about
// 5.55e-17, the error held in 0.1, while 0.1 * 10.0 - 1.0 rounds the product to 1.0 first and
// gives 0.
_ACRTIMP double __cdecl fma(double, double, double);
_ACRTIMP float __cdecl fmaf(float, float, float);
// The string selects the payload bits of the quiet NaN that is returned; it is not a number to
// parse.
_ACRTIMP double __cdecl nan(const char*);
_ACRTIMP float __cdecl nanf(const char*);
_ACRTIMP double __cdecl nexttoward(double, long double);
// The direction stays a long double even in the float form. nexttowardf(1.0f, 1.0 + 1e-12) steps
// up to the next float, whereas nextafterf would first round the second argument to 1.0f and
// return 1.0f unchanged.
_ACRTIMP float __cdecl nexttowardf(float, long double);
// The l forms from here to truncl carry _ACRTIMP and so bind to the DLL; the static runtime part
// must not define them as well. Those after the group have no mark and need a definition linked
// into the module.
_ACRTIMP long double __cdecl acoshl(long double);
_ACRTIMP long double __cdecl asinhl(long double);
_ACRTIMP long double __cdecl atanhl(long double);
_ACRTIMP long double __cdecl cbrtl(long double);
_ACRTIMP long double __cdecl copysignl(long double, long double);
_ACRTIMP long double __cdecl erfl(long double);
_ACRTIMP long double __cdecl erfcl(long double);
_ACRTIMP long double __cdecl exp2l(long double);
_ACRTIMP long double __cdecl expm1l(long double);
_ACRTIMP long double __cdecl fdiml(long double, long double);
_ACRTIMP long double __cdecl fmal(long double, long double, long double);
_ACRTIMP long double __cdecl fmaxl(long double, long double);
_ACRTIMP long double __cdecl fminl(long double, long double);
_ACRTIMP int __cdecl ilogbl(long double);
_ACRTIMP long double __cdecl lgammal(long double);
// The rint forms follow the current rounding mode, the round forms take halves away from zero: in
// the default mode llrintl(2.5) is 2 and llroundl(2.5) is 3. The lrintl and lroundl pair returns
// long, which is 32 bits on Windows.
_ACRTIMP long long __cdecl llrintl(long double);
_ACRTIMP long long __cdecl llroundl(long double);
_ACRTIMP long double __cdecl log1pl(long double);
_ACRTIMP long double __cdecl log2l(long double);
_ACRTIMP long double __cdecl logbl(long double);
_ACRTIMP long __cdecl lrintl(long double);
_ACRTIMP long __cdecl lroundl(long double);
_ACRTIMP long double __cdecl nanl(const char*);
_ACRTIMP long double __cdecl nearbyintl(long double);
_ACRTIMP long double __cdecl nextafterl(long double, long double);
_ACRTIMP long double __cdecl nexttowardl(long double, long double);
// The quotient is rounded to nearest, with ties to even, so the result can be negative: for 7 and
// 2 the quotient 3.5 becomes 4 and the remainder is -1, where fmodl gives 1.
_ACRTIMP long double __cdecl remainderl(long double, long double);
_ACRTIMP long double __cdecl remquol(long double, long double, int*);
_ACRTIMP long double __cdecl rintl(long double);
_ACRTIMP long double __cdecl roundl(long double);
_ACRTIMP long double __cdecl scalblnl(long double, long);
_ACRTIMP long double __cdecl scalbnl(long double, int);
_ACRTIMP long double __cdecl tgammal(long double);
_ACRTIMP long double __cdecl truncl(long double);

// Inline in the UCRT header.
long double __cdecl acosl(long double);
long double __cdecl asinl(long double);
long double __cdecl atan2l(long double, long double);
long double __cdecl atanl(long double);
long double __cdecl ceill(long double);
long double __cdecl coshl(long double);
long double __cdecl cosl(long double);
long double __cdecl expl(long double);
long double __cdecl fabsl(long double);
long double __cdecl floorl(long double);
long double __cdecl fmodl(long double, long double);
long double __cdecl frexpl(long double, int*);
long double __cdecl hypotl(long double, long double);
long double __cdecl ldexpl(long double, int);
long double __cdecl log10l(long double);
long double __cdecl logl(long double);
long double __cdecl modfl(long double, long double*);
long double __cdecl powl(long double, long double);
long double __cdecl sinhl(long double);
long double __cdecl sinl(long double);
long double __cdecl sqrtl(long double);
long double __cdecl tanhl(long double);
long double __cdecl tanl(long double);
#ifdef __cplusplus
}

extern "C++" {
// One expansion declares the whole set for one type. The macros of the same names must be
// undefined by now, or they would expand inside these declarations. The extern "C++" block is
// needed because C linkage allows one function per name, not overloads. A change here needs the
// same change in the macro that defines them in c_library.cpp.
#define VORN_CLASSIFY(type)                           \
    int __cdecl fpclassify(type) noexcept;            \
    bool __cdecl signbit(type) noexcept;              \
    bool __cdecl isinf(type) noexcept;                \
    bool __cdecl isnan(type) noexcept;                \
    bool __cdecl isnormal(type) noexcept;             \
    bool __cdecl isfinite(type) noexcept;             \
    bool __cdecl isgreater(type, type) noexcept;      \
    bool __cdecl isgreaterequal(type, type) noexcept; \
    bool __cdecl isless(type, type) noexcept;         \
    bool __cdecl islessequal(type, type) noexcept;    \
    bool __cdecl islessgreater(type, type) noexcept;  \
    bool __cdecl isunordered(type, type) noexcept;
// double and long double share a representation but are distinct types, so each needs its
// overload; a long double argument would otherwise be ambiguous between float and double. With
// these three alone, an integer argument or a mixed pair such as float and double is ambiguous
// too.
VORN_CLASSIFY(float)
VORN_CLASSIFY(double)
VORN_CLASSIFY(long double)
#undef VORN_CLASSIFY
}
#endif

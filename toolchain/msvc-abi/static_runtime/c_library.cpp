// The C library functions that the UCRT's headers define inline and wine's
// headers lack (our headers declare them): the long double forms (long
// double is double in this ABI), the C99 scanf forms over ucrtbase's
// common entries, the wide-character state queries, the time conversions, and in
// C++ the classification and comparison overloads.
#include <math.h>
#include <stdio.h>
#include <time.h>
#include <wchar.h>

extern "C" {

// The cast makes the argument match the double function exactly and loses nothing, as both types
// have the same format. Without it, a visible long double overload of the name would be chosen,
// and one built on the l form would call back here without end.
#define VORN_LONG_DOUBLE_1(name) \
    long double __cdecl name##l(long double x) { return name(static_cast<double>(x)); }
#define VORN_LONG_DOUBLE_2(name)                                     \
    long double __cdecl name##l(long double x, long double y) {      \
        return name(static_cast<double>(x), static_cast<double>(y)); \
    }
// This line defines acosl as a call to acos. The list, with the three functions written out below
// it, covers the unmarked l declarations in math.h; a new one there needs a definition here.
VORN_LONG_DOUBLE_1(acos)
VORN_LONG_DOUBLE_1(asin)
VORN_LONG_DOUBLE_1(atan)
VORN_LONG_DOUBLE_2(atan2)
VORN_LONG_DOUBLE_1(ceil)
VORN_LONG_DOUBLE_1(cosh)
VORN_LONG_DOUBLE_1(cos)
VORN_LONG_DOUBLE_1(exp)
VORN_LONG_DOUBLE_1(fabs)
VORN_LONG_DOUBLE_1(floor)
VORN_LONG_DOUBLE_2(fmod)
VORN_LONG_DOUBLE_2(hypot)
VORN_LONG_DOUBLE_1(log10)
VORN_LONG_DOUBLE_1(log)
VORN_LONG_DOUBLE_2(pow)
VORN_LONG_DOUBLE_1(sinh)
VORN_LONG_DOUBLE_1(sin)
VORN_LONG_DOUBLE_1(sqrt)
VORN_LONG_DOUBLE_1(tanh)
VORN_LONG_DOUBLE_1(tan)
#undef VORN_LONG_DOUBLE_1
#undef VORN_LONG_DOUBLE_2

long double __cdecl frexpl(long double x, int* exponent) {
    // Splits x into a fraction in [0.5, 1) by magnitude and a power of two: 8.0 gives 0.5 with
    // exponent 4, since 0.5 * 16 is 8. Zero gives 0 and exponent 0.
    return frexp(static_cast<double>(x), exponent);
}
long double __cdecl ldexpl(long double x, int exponent) {
    return ldexp(static_cast<double>(x), exponent);
}
long double __cdecl modfl(long double x, long double* integral) {
    // modf needs a double*, and a long double* does not convert to it, so the whole part goes
    // through a local. Both parts keep the sign of x: -3.25 stores -3 and returns -0.25.
    double part = 0;
    const double fraction = modf(static_cast<double>(x), &part);
    *integral = part;
    return fraction;
}

int __cdecl vfscanf(FILE* stream, const char* format, va_list args) {
    // The null argument is the locale: the current one applies.
    return __stdio_common_vfscanf(_CRT_INTERNAL_LOCAL_SCANF_OPTIONS, stream, format, nullptr, args);
}
// Goes through vfscanf, so both read with the same options.
int __cdecl vscanf(const char* format, va_list args) { return vfscanf(stdin, format, args); }
int __cdecl vsscanf(const char* buffer, const char* format, va_list args) {
    // The largest size_t stands for no length limit, so the buffer must be null-terminated: the
    // terminator is what ends the input.
    return __stdio_common_vsscanf(_CRT_INTERNAL_LOCAL_SCANF_OPTIONS, buffer,
                                  static_cast<size_t>(-1), format, nullptr, args);
}
int __cdecl vfwscanf(FILE* stream, const wchar_t* format, va_list args) {
    return __stdio_common_vfwscanf(_CRT_INTERNAL_LOCAL_SCANF_OPTIONS, stream, format, nullptr,
                                   args);
}
int __cdecl vwscanf(const wchar_t* format, va_list args) { return vfwscanf(stdin, format, args); }
int __cdecl vswscanf(const wchar_t* buffer, const wchar_t* format, va_list args) {
    return __stdio_common_vswscanf(_CRT_INTERNAL_LOCAL_SCANF_OPTIONS, buffer,
                                   static_cast<size_t>(-1), format, nullptr, args);
}

// The UCRT's streams have no orientation: fwide reports what it is asked.
int __cdecl fwide(FILE*, int mode) { return mode; }
// A null state counts as initial. Otherwise _Wchar alone decides: nonzero means that a multibyte
// character has been read in part.
int __cdecl mbsinit(const mbstate_t* state) { return state == nullptr || state->_Wchar == 0; }

// Mirrors the timespec of our time.h member by member, as timespec_get passes one as the other.
struct _timespec32 {
    __time32_t tv_sec;
    long tv_nsec;
};
_ACRTIMP int __cdecl _timespec32_get(struct _timespec32*, int);
// With a 64-bit time_t, tv_nsec would sit at offset 8 rather than 4, and the cast below would have
// the callee fill the wrong bytes. The build stops here instead.
static_assert(sizeof(time_t) == sizeof(__time32_t), "timespec_get assumes wine's 32-bit time_t");
int __cdecl timespec_get(struct timespec* ts, int base) {
    // Returns base on success and 0 on failure, as C11 specifies.
    return _timespec32_get(reinterpret_cast<struct _timespec32*>(ts), base);
}

_ACRTIMP errno_t __cdecl _localtime32_s(struct tm*, const __time32_t*);
_ACRTIMP errno_t __cdecl _gmtime32_s(struct tm*, const __time32_t*);
// The output comes first, the reverse of C11's optional localtime_s, and the result is an error
// code with 0 for success. The pointer passes without a cast because time_t is the 32-bit type
// here.
errno_t __cdecl localtime_s(struct tm* out, const time_t* time) {
    return _localtime32_s(out, time);
}
errno_t __cdecl gmtime_s(struct tm* out, const time_t* time) { return _gmtime32_s(out, time); }

}  // extern "C"

// The builtins keep these bodies from calling the overloads they define. __builtin_fpclassify
// takes its five categories by position, so their order must stay as it is. The comparisons are
// quiet: with a NaN operand they return false and raise no invalid flag, except isunordered, which
// returns true. So !isless(x, y) does not imply isgreaterequal(x, y). signbit looks at the sign
// alone and is true for -0.0.
#define VORN_CLASSIFY(type)                                                                       \
    int __cdecl fpclassify(type x) noexcept {                                                     \
        return __builtin_fpclassify(FP_NAN, FP_INFINITE, FP_NORMAL, FP_SUBNORMAL, FP_ZERO, x);    \
    }                                                                                             \
    bool __cdecl signbit(type x) noexcept { return __builtin_signbit(x); }                        \
    bool __cdecl isinf(type x) noexcept { return __builtin_isinf(x); }                            \
    bool __cdecl isnan(type x) noexcept { return __builtin_isnan(x); }                            \
    bool __cdecl isnormal(type x) noexcept { return __builtin_isnormal(x); }                      \
    bool __cdecl isfinite(type x) noexcept { return __builtin_isfinite(x); }                      \
    bool __cdecl isgreater(type x, type y) noexcept { return __builtin_isgreater(x, y); }         \
    bool __cdecl isgreaterequal(type x, type y) noexcept {                                        \
        return __builtin_isgreaterequal(x, y);                                                    \
    }                                                                                             \
    bool __cdecl isless(type x, type y) noexcept { return __builtin_isless(x, y); }               \
    bool __cdecl islessequal(type x, type y) noexcept { return __builtin_islessequal(x, y); }     \
    bool __cdecl islessgreater(type x, type y) noexcept { return __builtin_islessgreater(x, y); } \
    bool __cdecl isunordered(type x, type y) noexcept { return __builtin_isunordered(x, y); }
// These stand outside the extern "C" block because they are overloads. Each type is classified in
// its own range: 1e-40f is subnormal as a float, below about 1.18e-38, yet the same value would be
// normal as a double.
VORN_CLASSIFY(float)
VORN_CLASSIFY(double)
VORN_CLASSIFY(long double)
#undef VORN_CLASSIFY

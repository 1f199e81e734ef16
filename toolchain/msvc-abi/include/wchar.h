// wine's wchar.h, with the UCRT's mbstate_t: an 8-byte struct, where wine
// has an int. The standard library's fpos and codecvt hold one, so its size
// is part of their layout.
#pragma once

#define mbstate_t __vorn_wine_mbstate_t
#define mbrlen __vorn_wine_mbrlen
#define mbrtowc __vorn_wine_mbrtowc
#define mbsrtowcs __vorn_wine_mbsrtowcs
#define wcrtomb __vorn_wine_wcrtomb
#define wcsrtombs __vorn_wine_wcsrtombs
#include_next <wchar.h>
#undef mbstate_t
#undef mbrlen
#undef mbrtowc
#undef mbsrtowcs
#undef wcrtomb
#undef wcsrtombs

#ifdef __cplusplus
extern "C" {
#endif

typedef _Mbstatet mbstate_t;  // corecrt.h

_ACRTIMP size_t __cdecl mbrlen(const char*, size_t, mbstate_t*);
_ACRTIMP size_t __cdecl mbrtowc(wchar_t*, const char*, size_t, mbstate_t*);
_ACRTIMP size_t __cdecl mbsrtowcs(wchar_t*, const char**, size_t, mbstate_t*);
_ACRTIMP size_t __cdecl wcrtomb(char*, wchar_t, mbstate_t*);
_ACRTIMP size_t __cdecl wcsrtombs(char*, const wchar_t**, size_t, mbstate_t*);

// Inline in the UCRT's own header; ours are in the static runtime part.
int __cdecl fwide(FILE*, int);
int __cdecl mbsinit(const mbstate_t*);
int __cdecl vfwscanf(FILE*, const wchar_t*, va_list);
int __cdecl vswscanf(const wchar_t*, const wchar_t*, va_list);
int __cdecl vwscanf(const wchar_t*, va_list);
_ACRTIMP long double __cdecl wcstold(const wchar_t*, wchar_t**);

#ifdef __cplusplus
}
#endif

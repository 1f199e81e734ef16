// wine's locale.h plus the UCRT's query of the C locale's code page
// (ucrtbase exports it; the standard library's filesystem source uses it).
#pragma once

#include_next <locale.h>

#ifdef __cplusplus
extern "C" {
#endif
_ACRTIMP unsigned int __cdecl ___lc_codepage_func(void);
#ifdef __cplusplus
}
#endif

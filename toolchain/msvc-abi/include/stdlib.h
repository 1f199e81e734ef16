// wine's stdlib.h as the UCRT declares it for a module built by cl:
// - div and ldiv return their structs (wine wraps them for gcc's i386 ABI);
// - atexit is the module's own, not ucrtbase's, so a DLL's static objects
//   are destroyed when the DLL unloads (the static runtime part has it).
#pragma once

// The UCRT's stdlib.h brings errno's values, which <string> uses.
#include <errno.h>

#define div __vorn_wine_div
#define ldiv __vorn_wine_ldiv
#define atexit __vorn_wine_atexit
#include_next <stdlib.h>
#undef div
#undef ldiv
#undef atexit

#ifdef __cplusplus
extern "C" {
#endif
_ACRTIMP div_t __cdecl div(int, int);
_ACRTIMP ldiv_t __cdecl ldiv(long, long);
int __cdecl atexit(void(__cdecl*)(void));
// Not in wine's header; ucrtbase exports them.
_ACRTIMP unsigned int __cdecl _set_abort_behavior(unsigned int flags, unsigned int mask);
_ACRTIMP errno_t __cdecl _dupenv_s(char** buffer, size_t* size, const char* name);
// Not in wine's header; ucrtbase has quick_exit, the static runtime part
// at_quick_exit.
_ACRTIMP __declspec(noreturn) void __cdecl quick_exit(int);
int __cdecl at_quick_exit(void(__cdecl*)(void));
#ifdef __cplusplus
}
#endif

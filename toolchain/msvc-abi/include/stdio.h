// wine's stdio.h plus the C99 scanf forms that the UCRT's header defines
// inline (the static runtime part defines them).
#pragma once

#include_next <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif
// The stream's buffer, for the standard library's file buffer.
_ACRTIMP errno_t __cdecl _get_stream_buffer_pointers(FILE*, char***, char***, int**);
int __cdecl vfscanf(FILE*, const char*, va_list);
int __cdecl vscanf(const char*, va_list);
int __cdecl vsscanf(const char*, const char*, va_list);
#ifdef __cplusplus
}
#endif

// wine's time.h plus C11's timespec and timespec_get, and the secure
// localtime_s and gmtime_s, which the UCRT's header defines inline (the
// static runtime part defines them over ucrtbase's 32-bit forms: wine's
// time_t is 32 bits on i386).
#pragma once

#include_next <time.h>

#ifndef _CRT_TIMESPEC_DEFINED
#define _CRT_TIMESPEC_DEFINED
struct timespec {
    time_t tv_sec;
    long tv_nsec;
};
#endif
#ifndef TIME_UTC
#define TIME_UTC 1
#endif

#ifdef __cplusplus
extern "C" {
#endif
int __cdecl timespec_get(struct timespec*, int);
errno_t __cdecl localtime_s(struct tm*, const time_t*);
errno_t __cdecl gmtime_s(struct tm*, const time_t*);
#ifdef __cplusplus
}
#endif

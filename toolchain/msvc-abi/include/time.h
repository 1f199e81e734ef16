// wine's time.h plus C11's timespec and timespec_get, which the UCRT's
// declares (the static runtime part defines timespec_get over ucrtbase's
// _timespec32_get: wine's time_t is 32 bits on i386).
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
#ifdef __cplusplus
}
#endif

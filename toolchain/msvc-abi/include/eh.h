// wine's eh.h plus the handler queries that the UCRT's declares and
// <exception> uses (ucrtbase and vcruntime140 export them).
#pragma once

#include_next <eh.h>

#ifdef __cplusplus
extern "C" {
#endif
_ACRTIMP terminate_handler __cdecl _get_terminate(void);
_VCRTIMP unexpected_handler __cdecl _get_unexpected(void);
#ifdef __cplusplus
}
#endif

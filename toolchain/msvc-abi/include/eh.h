// wine's eh.h with the UCRT's C linkage for terminate and its handlers
// (wine declares them as C++ functions, msvcrt's old names), plus the
// handler queries that the UCRT's declares and <exception> uses.
#pragma once

#include <corecrt.h>

extern "C" {
#include_next <eh.h>

_ACRTIMP terminate_handler __cdecl _get_terminate(void);
_VCRTIMP unexpected_handler __cdecl _get_unexpected(void);
}

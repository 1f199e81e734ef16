// wine's signal.h plus sig_atomic_t, which the UCRT's declares.
#pragma once

#include_next <signal.h>

typedef int sig_atomic_t;

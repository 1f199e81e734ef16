// A console program's entry point, which the linker names the image's entry.
#include <stdlib.h>

#include "runtime_internal.h"

extern "C" int __cdecl main(int, char**, char**);

// The console program's entry: ucrtbase's argument and environment set-up,
// the initialisers, main, and exit with main's result.
extern "C" int __cdecl mainCRTStartup() {
    __security_init_cookie();
    _set_app_type(_crt_console_app);
    _configure_narrow_argv(_crt_argv_unexpanded_arguments);
    _initialize_narrow_environment();
    if (!vorn_runtime_run_initialisers()) _exit(255);
    _crt_atexit(vorn_runtime_release_type_names);
    exit(main(*__p___argc(), *__p___argv(), _get_initial_narrow_environment()));
}

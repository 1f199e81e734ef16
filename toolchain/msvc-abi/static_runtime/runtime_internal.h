// What the pieces of the static runtime part share.
#pragma once

#include <corecrt_startup.h>
#include <vcruntime.h>

// The module's own atexit table: a DLL's, set up by its entry point.
extern _onexit_table_t vorn_runtime_module_exit_table;
extern bool vorn_runtime_module_is_dll;
// Runs the C and C++ initialisers; false when a C initialiser failed.
bool vorn_runtime_run_initialisers();

extern "C" {
// Frees the undecorated type names that type_info::name made for this
// module (vcruntime140 keeps them in the module's own list).
void __cdecl vorn_runtime_release_type_names(void);
}

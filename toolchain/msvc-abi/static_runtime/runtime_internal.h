// What the pieces of the static runtime part share.
#pragma once

#include <corecrt_startup.h>
#include <vcruntime.h>

extern "C" {
// Frees the undecorated type names that type_info::name made for this
// module (vcruntime140 keeps them in the module's own list).
void __cdecl vorn_runtime_release_type_names(void);
}

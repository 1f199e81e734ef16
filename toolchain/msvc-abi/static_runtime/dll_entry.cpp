// A DLL's entry point, which the linker names the image's entry.
#include <windows.h>

#include "runtime_internal.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID);

// The DLL's entry: initialisers before DllMain on attach; DllMain before the
// atexit table (the static objects' destructors) on detach.
extern "C" BOOL WINAPI _DllMainCRTStartup(HINSTANCE module, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        __security_init_cookie();
        vorn_runtime_module_is_dll = true;
        if (_initialize_onexit_table(&vorn_runtime_module_exit_table) != 0) return FALSE;
        if (!vorn_runtime_run_initialisers()) return FALSE;
    }
    const BOOL result = DllMain(module, reason, reserved);
    if (reason == DLL_PROCESS_DETACH || (reason == DLL_PROCESS_ATTACH && !result)) {
        _execute_onexit_table(&vorn_runtime_module_exit_table);
        vorn_runtime_release_type_names();
    }
    return result;
}

// The start-up of a module built in the MSVC ABI without Microsoft's static
// runtime library (msvcrt.lib's objects): the entry points of a DLL and of a
// console program, the module's initialiser tables and its atexit table.
// ucrtbase.dll does the work; this part only calls it in cl's order.
#include <windows.h>

#include <stdlib.h>

#include "runtime_internal.h"

extern "C" {

// The compiler places each dynamic initialiser's pointer in .CRT$XCU and
// each C initialiser in .CRT$XIU; the linker sorts the sections by name, so
// these bound them.
#pragma section(".CRT$XIA", long, read)
#pragma section(".CRT$XIZ", long, read)
#pragma section(".CRT$XCA", long, read)
#pragma section(".CRT$XCZ", long, read)
__declspec(allocate(".CRT$XIA")) _PIFV __xi_a[] = {nullptr};
__declspec(allocate(".CRT$XIZ")) _PIFV __xi_z[] = {nullptr};
__declspec(allocate(".CRT$XCA")) _PVFV __xc_a[] = {nullptr};
__declspec(allocate(".CRT$XCZ")) _PVFV __xc_z[] = {nullptr};

// ucrtbase's; the rest of its start-up interface is in corecrt_startup.h.
_ACRTIMP int __cdecl _initterm_e(_PIFV*, _PIFV*);
_ACRTIMP void __cdecl _initterm(_PVFV*, _PVFV*);

int __cdecl main(int, char**, char**);
BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID);

}  // extern "C"

namespace {

// A DLL's atexit functions run when the DLL unloads, not at process exit:
// each DLL keeps its own table, as msvcrt.lib's start-up gives it one.
_onexit_table_t moduleExitTable;
bool moduleIsDll = false;

bool runInitialisers() {
    if (_initterm_e(__xi_a, __xi_z) != 0) return false;
    _initterm(__xc_a, __xc_z);
    return true;
}

}  // namespace

extern "C" int __cdecl atexit(_PVFV function) {
    if (moduleIsDll) {
        return _register_onexit_function(&moduleExitTable, reinterpret_cast<_onexit_t>(function));
    }
    return _crt_atexit(function);
}

// The program's quick_exit handlers are ucrtbase's, as in a cl build.
extern "C" int __cdecl at_quick_exit(_PVFV function) { return _crt_at_quick_exit(function); }

// The DLL's entry: initialisers before DllMain on attach; DllMain before the
// atexit table (the static objects' destructors) on detach.
extern "C" BOOL WINAPI _DllMainCRTStartup(HINSTANCE module, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        __security_init_cookie();
        moduleIsDll = true;
        if (_initialize_onexit_table(&moduleExitTable) != 0) return FALSE;
        if (!runInitialisers()) return FALSE;
    }
    const BOOL result = DllMain(module, reason, reserved);
    if (reason == DLL_PROCESS_DETACH || (reason == DLL_PROCESS_ATTACH && !result)) {
        _execute_onexit_table(&moduleExitTable);
        vorn_runtime_release_type_names();
    }
    return result;
}

// The console program's entry: ucrtbase's argument and environment set-up,
// the initialisers, main, and exit with main's result.
extern "C" int __cdecl mainCRTStartup() {
    __security_init_cookie();
    _set_app_type(_crt_console_app);
    _configure_narrow_argv(_crt_argv_unexpanded_arguments);
    _initialize_narrow_environment();
    if (!runInitialisers()) _exit(255);
    _crt_atexit(vorn_runtime_release_type_names);
    exit(main(*__p___argc(), *__p___argv(), _get_initial_narrow_environment()));
}

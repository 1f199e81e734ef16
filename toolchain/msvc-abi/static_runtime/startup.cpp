// The start-up of a module built in the MSVC ABI without Microsoft's static
// runtime library (msvcrt.lib's objects): the module's initialiser tables
// and its atexit table. ucrtbase.dll does the work; this part, and the entry
// points (dll_entry.cpp, exe_entry.cpp), only call it in cl's order.
#include <stdlib.h>
#include <windows.h>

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

}  // extern "C"

// A DLL's atexit functions run when the DLL unloads, not at process exit:
// each DLL keeps its own table, as msvcrt.lib's start-up gives it one.
_onexit_table_t vorn_runtime_module_exit_table;
bool vorn_runtime_module_is_dll = false;

bool vorn_runtime_run_initialisers() {
    if (_initterm_e(__xi_a, __xi_z) != 0) return false;
    _initterm(__xc_a, __xc_z);
    return true;
}

extern "C" int __cdecl atexit(_PVFV function) {
    if (vorn_runtime_module_is_dll) {
        return _register_onexit_function(&vorn_runtime_module_exit_table,
                                         reinterpret_cast<_onexit_t>(function));
    }
    return _crt_atexit(function);
}

// The program's quick_exit handlers are ucrtbase's, as in a cl build.
extern "C" int __cdecl at_quick_exit(_PVFV function) { return _crt_at_quick_exit(function); }

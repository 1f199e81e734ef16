// What the compiler's own code generation calls: the stack probe for frames
// larger than a page, the marker that a module uses floating point, and the
// /GS stack cookie.
#include <vcruntime.h>
#include <windows.h>

extern "C" {

// Floating-point support is ucrtbase's; the compiler only asks that this
// symbol exists.
int _fltused = 0x9875;

// Lowers esp by eax bytes, touching each page on the way down so that the
// guard page grows the stack in order (eax holds the frame size).
__declspec(naked) void __cdecl _chkstk() {
    __asm {
        push ecx
        lea ecx, [esp + 8]  // the caller's esp before its call
        sub ecx, eax  // the new top of the stack
        jae in_range
        xor ecx, ecx  // a size past the bottom probes down to a fault
    in_range:
        mov eax, esp
        and eax, 0xFFFFF000
    probe:
        cmp ecx, eax
        jae probed
        sub eax, 0x1000
        test dword ptr [eax], eax
        jmp probe
    probed:
        mov eax, esp
        mov esp, ecx
        mov ecx, [eax]
        push dword ptr [eax + 4]
        ret
    }
}

// alloca's probe is the same routine.
__declspec(naked) void __cdecl _alloca_probe() {
    __asm { jmp _chkstk }
}

// The cookie that /GS frames store and check; made unpredictable once per
// module before any protected frame runs (the entry points call this).
uintptr_t __security_cookie = 0xBB40E64E;

void __cdecl __security_init_cookie(void) {
    constexpr uintptr_t defaultCookie = 0xBB40E64E;
    if (__security_cookie != defaultCookie) return;
    FILETIME time{};
    GetSystemTimeAsFileTime(&time);
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    uintptr_t cookie = time.dwLowDateTime ^ time.dwHighDateTime;
    cookie ^= GetCurrentThreadId();
    cookie ^= GetCurrentProcessId();
    cookie ^= counter.LowPart ^ counter.HighPart;
    cookie ^= reinterpret_cast<uintptr_t>(&cookie);
    if (cookie == defaultCookie || cookie == 0) cookie = defaultCookie ^ 0x5A5A5A5A;
    __security_cookie = cookie;
}

// A frame's cookie that differs means an overrun: vcruntime140 ends the
// process.
void __fastcall __security_check_cookie(uintptr_t cookie) {
    if (cookie != __security_cookie) __report_gsfailure();
}

}  // extern "C"

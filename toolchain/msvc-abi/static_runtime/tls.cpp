// The module's thread-local storage directory (IMAGE_TLS_DIRECTORY), which
// the linker points the image at when _tls_used exists. The per-thread
// epoch of the thread-safe statics is thread-local, as are thread_local
// variables; the loader copies .tls for each thread.
#include <windows.h>

extern "C" {

ULONG _tls_index = 0;

}  // extern "C"

// The offset of the thread's TLS array in its TEB (fs:[0x2C]), which the
// compiler's thread-local accesses take as an absolute symbol.
asm(".globl __tls_array\n.set __tls_array, 0x2C");

extern "C" {

// The linker sorts .tls$ sections by name: these bound the module's
// thread-local data, and .CRT$XLA/XLZ its (empty) list of TLS callbacks.
#pragma section(".tls", long, read, write)
#pragma section(".tls$ZZZ", long, read, write)
#pragma section(".CRT$XLA", long, read)
#pragma section(".CRT$XLZ", long, read)
__declspec(allocate(".tls")) char _tls_start = 0;
__declspec(allocate(".tls$ZZZ")) char _tls_end = 0;
__declspec(allocate(".CRT$XLA")) PIMAGE_TLS_CALLBACK __xl_a = nullptr;
__declspec(allocate(".CRT$XLZ")) PIMAGE_TLS_CALLBACK __xl_z = nullptr;

// IMAGE_TLS_DIRECTORY32 with pointer fields, so that the linker fills them
// with relocated addresses rather than the compiler with start-up code.
struct TlsDirectory {
    const void* startOfRawData;
    const void* endOfRawData;
    const ULONG* addressOfIndex;
    const PIMAGE_TLS_CALLBACK* addressOfCallbacks;
    DWORD sizeOfZeroFill;
    DWORD characteristics;
};
static_assert(sizeof(TlsDirectory) == sizeof(IMAGE_TLS_DIRECTORY32), "TLS directory layout");

extern const TlsDirectory _tls_used = {&_tls_start, &_tls_end, &_tls_index, &__xl_a + 1, 0, 0};

}  // extern "C"

// Thread-safe initialisation of function-local statics, as the compiler
// calls it in the MSVC ABI: a guard word per static and a per-thread epoch
// that lets a thread skip the lock once it has seen a static's
// initialisation. One lock and one condition variable serve the module.
#include <limits.h>
#include <windows.h>

namespace {
constexpr int uninitialized = 0;
constexpr int beingInitialized = -1;
SRWLOCK lock = SRWLOCK_INIT;
CONDITION_VARIABLE finished = CONDITION_VARIABLE_INIT;
}  // namespace

extern "C" {

int _Init_global_epoch = INT_MIN;
__declspec(thread) int _Init_thread_epoch = INT_MIN;

// Returns with *guard == beingInitialized when this thread is to initialise
// the static; otherwise once another thread has finished it.
void __cdecl _Init_thread_header(int* guard) {
    AcquireSRWLockExclusive(&lock);
    if (*guard == uninitialized) {
        *guard = beingInitialized;
    } else {
        while (*guard == beingInitialized) {
            SleepConditionVariableSRW(&finished, &lock, INFINITE, 0);
            // The initialising thread threw: this one takes over.
            if (*guard == uninitialized) {
                *guard = beingInitialized;
                ReleaseSRWLockExclusive(&lock);
                return;
            }
        }
        _Init_thread_epoch = _Init_global_epoch;
    }
    ReleaseSRWLockExclusive(&lock);
}

void __cdecl _Init_thread_footer(int* guard) {
    AcquireSRWLockExclusive(&lock);
    ++_Init_global_epoch;
    *guard = _Init_global_epoch;
    _Init_thread_epoch = _Init_global_epoch;
    ReleaseSRWLockExclusive(&lock);
    WakeAllConditionVariable(&finished);
}

void __cdecl _Init_thread_abort(int* guard) {
    AcquireSRWLockExclusive(&lock);
    *guard = uninitialized;
    ReleaseSRWLockExclusive(&lock);
    WakeAllConditionVariable(&finished);
}

}  // extern "C"

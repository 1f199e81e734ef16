// Windows: the loader passes a non-null reserved argument with
// DLL_PROCESS_DETACH when the process is ending, and null for FreeLibrary.
// DllMain runs before the C runtime destroys the module's static objects.
#include <windows.h>

#include "platform/process_exit.h"

namespace {
bool processEnding = false;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE /*module*/, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_DETACH && reserved != nullptr) processEnding = true;
    return TRUE;
}

namespace platform {

bool staticDestructionIsProcessExit() { return processEnding; }

}  // namespace platform

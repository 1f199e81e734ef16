// The DllMain of a DLL that defines none: the linker takes this object only
// when no other object defines DllMain.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }

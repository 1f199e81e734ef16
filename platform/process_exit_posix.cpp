// POSIX: at dlclose the module's own destructor functions run before its C++
// static destructors; at exit the static destructors run first, together
// with every other library's, and the destructor functions only afterwards.
// A destructor function that marks the unload therefore tells the two apart.
#include "platform/process_exit.h"

namespace {

bool unloadedWhileRunning = false;

__attribute__((destructor)) void markUnload() { unloadedWhileRunning = true; }

}  // namespace

namespace platform {

bool staticDestructionIsProcessExit() { return !unloadedWhileRunning; }

}  // namespace platform

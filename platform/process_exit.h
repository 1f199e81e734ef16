// Whether the module's static destruction is part of the process's exit, or
// an unload (FreeLibrary, dlclose) while the process goes on. At exit the
// system tears libraries down in its own order, so a library that this
// module loaded may already be gone by then.
#pragma once

namespace platform {

// Meaningful only during the static destruction of the module that this
// file is compiled into.
bool staticDestructionIsProcessExit();

}  // namespace platform

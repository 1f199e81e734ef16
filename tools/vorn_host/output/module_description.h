// A module file's kind in the program's words: the facts are
// module_file's, the texts this program's.
#pragma once

#include <string>

#include "tools/vorn_host/module_file/module_kind.h"

namespace vorn_host {

// "x86", or "machine 0x1234" for a machine without a name here.
std::string machineShown(const module_file::ModuleKind& kind);

// "a 32-bit Windows DLL (x86)", "a 64-bit ELF (Linux) shared library (x86-64)", ...
std::string describeModule(const module_file::ModuleKind& kind);

}  // namespace vorn_host

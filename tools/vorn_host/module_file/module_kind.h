// What kind of module a file is, read from its header: a Windows PE file or
// an ELF file, its word size and machine, and whether it is a library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace module_file {

enum class ModuleFormat { Empty, Windows, Elf, Other };

struct ModuleKind {
    ModuleFormat format = ModuleFormat::Other;
    int bits = 0;               // 32 or 64; 0 when not known
    std::string machine;        // "x86", "x86-64", "ARM64", ...; else the code, as "0x..."
    bool machineNamed = false;  // machine is a name, not the code
    bool library = false;       // a DLL, or an ELF shared object
};

// The bytes from the start of the file; the first kModuleHeaderBytes do.
ModuleKind moduleKindOf(const std::string& header);
constexpr std::size_t kModuleHeaderBytes = 4096;

// The least size the file must have for the parts its header lists (ELF
// segments and section table, PE sections); nullopt when the header does not
// tell. A file shorter than that was cut short: loading it may crash.
std::optional<std::uint64_t> declaredFileSize(const std::string& header);

// This process can load a library of that kind: same format, word size and
// machine as the module that is running.
bool loadableBeside(const ModuleKind& library, const ModuleKind& running);

}  // namespace module_file

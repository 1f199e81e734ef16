#include "tools/vorn_host/output/module_description.h"

#include "tools/vorn_host/translations/translation.h"

namespace vorn_host {

std::string machineShown(const module_file::ModuleKind& kind) {
    return kind.machineNamed ? kind.machine : tr("machine {1}", {kind.machine});
}

std::string describeModule(const module_file::ModuleKind& kind) {
    const std::string bits = std::to_string(kind.bits);
    const bool sized = kind.bits != 0;
    const std::string machine = machineShown(kind);
    switch (kind.format) {
        case module_file::ModuleFormat::Empty:
            return tr("an empty file (0 bytes)");
        case module_file::ModuleFormat::Windows:
            if (kind.library) {
                return sized ? tr("a {1}-bit Windows DLL ({2})", {bits, machine})
                             : tr("a Windows DLL ({1})", {machine});
            }
            return sized ? tr("a {1}-bit Windows program ({2}), not a DLL", {bits, machine})
                         : tr("a Windows program ({1}), not a DLL", {machine});
        case module_file::ModuleFormat::Elf:
            if (kind.library) {
                return sized ? tr("a {1}-bit ELF (Linux) shared library ({2})", {bits, machine})
                             : tr("an ELF (Linux) shared library ({1})", {machine});
            }
            return sized ? tr("a {1}-bit ELF (Linux) program ({2}), not a library", {bits, machine})
                         : tr("an ELF (Linux) program ({1}), not a library", {machine});
        case module_file::ModuleFormat::Other:
            break;
    }
    return tr("not a library (neither a Windows nor an ELF file)");
}

}  // namespace vorn_host

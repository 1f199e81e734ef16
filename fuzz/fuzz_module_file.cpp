// Any bytes as a module file: reading its kind, its declared size and its
// imports never reads past the bytes (the sanitizers see that), and every
// library or run path it names stands in the bytes as a zero-ended text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/oracles.h"
#include "tools/vorn_host/module_file/module_imports.h"
#include "tools/vorn_host/module_file/module_kind.h"
#include "tools/vorn_host/output/module_description.h"

using oracle::require;

namespace {

bool standsInBytes(const std::string& bytes, const std::string& text) {
    return bytes.find(text + '\0') != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const module_file::ModuleKind kind = module_file::moduleKindOf(bytes);
    require(!vorn_host::describeModule(kind).empty(), "a module is described");
    require(kind.bits == 0 || kind.bits == 32 || kind.bits == 64, "a word size of 32 or 64 bits");
    module_file::declaredFileSize(bytes);
    if (const auto imports = module_file::moduleImports(bytes)) {
        for (const std::string& name : imports->libraries) {
            require(standsInBytes(bytes, name), "an imported name is in the file");
        }
        require(imports->rpath.empty() || standsInBytes(bytes, imports->rpath), "DT_RPATH");
        require(imports->runpath.empty() || standsInBytes(bytes, imports->runpath), "DT_RUNPATH");
    }
    return 0;
}

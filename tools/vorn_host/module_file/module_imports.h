// The libraries a module needs before it can load, read from its file: a
// Windows DLL's import directory, an ELF library's DT_NEEDED entries with
// its run paths.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace module_file {

struct ModuleImports {
    std::vector<std::string> libraries;  // as the file names them, in its order
    // ELF only: DT_RPATH and DT_RUNPATH as written, lists of folders
    // separated by ':' ($ORIGIN kept).
    std::string rpath;
    std::string runpath;
};

// The whole file's bytes. nullopt when it is neither a PE nor a
// little-endian ELF file, or its tables point outside the bytes.
std::optional<ModuleImports> moduleImports(const std::string& bytes);

}  // namespace module_file

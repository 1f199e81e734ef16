// The check of what a library imports.
#pragma once

#include <string>
#include <vector>

#include "tools/vorn_host/output/results.h"

namespace vorn_host {

// The libraries that the library at path imports and that the system loader
// does not find where it looks: one FAIL each, or one OK line. check names
// the lines.
std::vector<DoctorLine> importLines(const std::string& check, const std::string& path);
// The same for a library that another program, in programFolder, loads:
// what this process has loaded does not count.
// provided names libraries that that program has loaded before it.
std::vector<DoctorLine> importLinesFor(const std::string& check, const std::string& path,
                                       const std::string& programFolder,
                                       const std::vector<std::string>& provided);

// What to do when the DLL called dllName is missing, when it is a part of
// Visual C++'s runtime or of Windows' C runtime (api-ms-win-crt-*), which a
// site installs rather than copies; empty for any other DLL. library names
// the module that needs it.
std::string runtimeAdvice(const std::string& dllName, const std::string& library);

}  // namespace vorn_host

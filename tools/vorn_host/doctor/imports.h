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

}  // namespace vorn_host

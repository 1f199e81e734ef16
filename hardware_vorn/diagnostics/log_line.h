// One line of the plug-in's log, as the file holds it.
#pragma once

#include <initializer_list>
#include <string>

#include "hardware_vorn/diagnostics/plugin_log.h"

namespace vorn::log::detail {

// The whole line, its line end included: local time, thread, level, kind,
// then the name=value pairs.
std::string formatLine(Level level, const char* kind, std::initializer_list<Value> namesAndValues);

}  // namespace vorn::log::detail

// The names under which a library may export an entry.
#pragma once

#include <functional>
#include <string>

namespace vorn_host {

// The decorated name of a __stdcall entry in a library built without a .def
// file ("VRN_Init@8", or "_VRN_Init@8"), where exported says that the
// library has it; empty when it has none of them.
std::string decoratedExport(const std::string& entry,
                            const std::function<bool(const std::string&)>& exported);

}  // namespace vorn_host

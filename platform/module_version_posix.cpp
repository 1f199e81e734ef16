// Shared objects carry no version resource: the plug-in beside the program
// comes from the same build.
#include "platform/module_version.h"
#include "vorn_version.h"

namespace platform {

std::optional<std::string> moduleVersion(const std::string&) { return VORN_VERSION_STRING; }

}  // namespace platform

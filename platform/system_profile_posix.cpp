// No profile functions here: the callers read INI files themselves.
#include "platform/system_profile.h"

namespace platform {

bool hasSystemProfile() { return false; }

SystemProfileValue systemProfileValue(const std::string&, const std::string&, const std::string&) {
    return {};
}

}  // namespace platform

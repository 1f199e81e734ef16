// The locale of messages, as gettext finds it: LC_ALL, LC_MESSAGES, LANG.
#include <cstdlib>

#include "platform/user_language.h"

namespace platform {

std::string userLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return value;
    }
    return {};
}

}  // namespace platform

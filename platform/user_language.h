// The language of the user, for a program's own texts: on Windows the
// user's display language, elsewhere the locale of messages. One
// implementation file per platform.
#pragma once

#include <string>

namespace platform {

// A locale name such as "zh_CN" or "en_US.UTF-8"; empty when none is set.
std::string userLanguage();

}  // namespace platform

// What the support bundle says about the system: its version, its code
// pages and the user's language, as name and value pairs in UTF-8. The
// names, and the values that are words rather than readings ("no console"),
// are marked texts (marked_text.h) that the tool translates where it shows
// them. One
// implementation file per platform (system_info_posix.cpp,
// system_info_windows.cpp).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/marked_text.h"

namespace platform {

std::vector<std::pair<std::string, std::string>> systemFacts();

}  // namespace platform

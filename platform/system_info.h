// What the support bundle says about the system: its version, its code
// pages and the user's language, as name and value pairs in UTF-8. One
// implementation file per platform (system_info_posix.cpp,
// system_info_windows.cpp).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform {

std::vector<std::pair<std::string, std::string>> systemFacts();

}  // namespace platform

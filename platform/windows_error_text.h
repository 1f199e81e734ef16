// The system's text for a Windows error code, shared by the Windows files of
// this layer (never included outside platform/*_windows.cpp).
#pragma once

#include <string>

namespace platform {

// "error N: <the system's text>", or "error N" where the system has none.
std::string systemErrorText(unsigned long code);

}  // namespace platform

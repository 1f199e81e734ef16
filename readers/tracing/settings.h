// Where the real library is: the setting [trace] library in tracing.ini
// beside this library.
#pragma once

#include <string>

namespace tracing {

constexpr const char* kSettingsFile = "tracing.ini";
constexpr const char* kDefaultRealLibrary = "ThirdInOne.real.dll";

// The path to load the real library from. The setting is "\"-separated; a
// relative one is taken from folder (this library's folder, in the system's
// form, which it keeps); a missing or empty one names kDefaultRealLibrary
// there.
std::string realLibraryPath(const std::string& folder, const std::string& settingsText);

}  // namespace tracing

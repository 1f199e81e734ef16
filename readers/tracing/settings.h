// Where the real library is: the setting [trace] library in tracing.ini
// beside this library.
#pragma once

#include <string>

namespace tracing {

constexpr const char* kSettingsFile = "tracing.ini";

// The real library's name when the setting names none: the maker's
// library's name with ".real" before its extension, ThirdInOne.real.dll.
std::string defaultRealLibrary();

// The path to load the real library from. The setting is "\"-separated; a
// relative one is taken from folder (this library's folder, in the system's
// form, which it keeps); a missing or empty one names defaultRealLibrary()
// there.
std::string realLibraryPath(const std::string& folder, const std::string& settingsText);

}  // namespace tracing

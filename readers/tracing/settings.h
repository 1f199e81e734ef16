// The settings in tracing.ini beside this library: where the real library
// is ([trace] library) and whether the trace keeps personal data
// ([trace] personal).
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

// [trace] personal = keep records the cards as read (a lab reader with test
// cards); any other value, or none, records them in their private form.
constexpr const char* kPersonalKey = "personal";
constexpr const char* kKeepPersonal = "keep";
bool keepsPersonalData(const std::string& settingsText);

}  // namespace tracing

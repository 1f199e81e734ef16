// Where the real library is: the setting [trace] library in tracing.ini
// beside this library.
#pragma once

#include <optional>
#include <string>

namespace tracing {

constexpr const char* kSettingsFile = "tracing.ini";
constexpr const char* kDefaultRealLibrary = "ThirdInOne.real.dll";

// The value of key in section of INI text, read as Windows reads INI files:
// names compare without regard to ASCII case, blanks around names and
// values are dropped, one pair of quotes around a value is removed, the
// first occurrence of a key wins, lines starting with ';' or '#' are
// comments.
std::optional<std::string> iniValue(const std::string& text, const std::string& section,
                                    const std::string& key);

// The path to load the real library from, "\"-separated. A relative setting
// is taken from folder (this library's folder); a missing or empty one
// names kDefaultRealLibrary there.
std::string realLibraryPath(const std::string& folder, const std::string& settingsText);

}  // namespace tracing

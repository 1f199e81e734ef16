// Which of the plug-in's messages a message box shows, as far as the host
// can tell: the shown text and flags word are compared with what the
// plug-in's message procedure makes of each entry of its table under the
// host's current language, translation switch and translation table.
#pragma once

#include <optional>
#include <string>

namespace vorn_host {

// text: code page 936 bytes as passed to the box. nullopt when no message of
// the table gives that text with those flags.
std::optional<int> messageCodeOf(const std::string& text, unsigned int flags);

}  // namespace vorn_host

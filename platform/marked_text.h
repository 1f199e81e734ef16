// Marks a text that vorn-host translates where it shows it; this layer
// gives the English and knows nothing of the tool's translations.
#pragma once

namespace platform {

constexpr const char* N_(const char* english) { return english; }

}  // namespace platform

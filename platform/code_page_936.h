// Characters of code page 936 (GBK), the text of every name and path that
// the host and the plug-in pass around. A lead byte 0x81..0xFE followed by a
// trail byte 0x40..0xFE (not 0x7F) is one character; the trail byte may be
// 0x5C or 0x7C, which must not be taken for "\" or "|". Any other byte is a
// character of its own.
#pragma once

#include <cstddef>
#include <string>

namespace platform::cp936 {

inline bool isLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
inline bool isTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

// The length in bytes, 1 or 2, of the character that starts at text[i].
inline std::size_t characterLength(const std::string& text, std::size_t i) {
    const bool pair = isLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() &&
                      isTrailByte(static_cast<unsigned char>(text[i + 1]));
    return pair ? 2 : 1;
}

// Whether sample is "加" in code page 936 (BC D3), the encoding sample of a
// module's generated texts; UTF-8 would give E5 8A A0.
template <std::size_t N>
constexpr bool isEncodingSample(const char (&sample)[N]) {
    return N == 3 && sample[0] == '\xBC' && sample[1] == '\xD3';
}

}  // namespace platform::cp936

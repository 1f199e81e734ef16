// Inside the KEL framework only.
#pragma once

#include <string>

namespace kel {

// A path as the system opens it: "\" separators become "/" off Windows.
inline std::string nativePath(const char* path) {
    std::string native = path != nullptr ? path : "";
#if !defined(_WIN32)
    for (char& c : native) {
        if (c == '\\') c = '/';
    }
#endif
    return native;
}

}  // namespace kel

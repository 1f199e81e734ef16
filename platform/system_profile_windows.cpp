// GetPrivateProfileStringA, asked for one key at a time.
#include <windows.h>

#include "platform/platform.h"
#include "platform/system_profile.h"

namespace platform {

namespace {

// A value is one line's text: it never holds a line end, so this default
// tells a missing key from one written with an empty value. Its last byte
// is no blank, which the function would strip.
constexpr char kMissing[] = "\n\x01";

}  // namespace

bool hasSystemProfile() { return true; }

SystemProfileValue systemProfileValue(const std::string& path, const std::string& section,
                                      const std::string& key) {
    // A relative name would be looked for in the Windows folder.
    const std::string file = absolutePath(path);
    // The system keeps the file it read last; all null drops that copy, so
    // an edit since then counts.
    ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, nullptr);
    std::string buffer(256, '\0');
    for (;;) {
        const DWORD length =
            ::GetPrivateProfileStringA(section.c_str(), key.c_str(), kMissing, &buffer[0],
                                       static_cast<DWORD>(buffer.size()), file.c_str());
        // size - 1: cut short to fit, so ask again with more room.
        if (length + 1 < buffer.size() || buffer.size() >= (1u << 24)) {
            buffer.resize(length);
            break;
        }
        buffer.resize(buffer.size() * 4);
    }
    SystemProfileValue answer;
    answer.answered = true;
    if (buffer != kMissing) answer.value = buffer;
    return answer;
}

}  // namespace platform

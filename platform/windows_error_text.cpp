// FormatMessageA from the system's message table, trimmed of its line end
// and full stop so that it fits inside a sentence of ours.
#include "platform/windows_error_text.h"

#include <windows.h>

namespace platform {

std::string systemErrorText(unsigned long code) {
    char* text = nullptr;
    const DWORD length = ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string result = length > 0 && text != nullptr ? std::string(text, length) : std::string();
    if (text != nullptr) ::LocalFree(text);
    while (!result.empty() && (result.back() == '\n' || result.back() == '\r' ||
                               result.back() == ' ' || result.back() == '.')) {
        result.pop_back();
    }
    const std::string number = "error " + std::to_string(code);
    return result.empty() ? number : number + ": " + result;
}

}  // namespace platform

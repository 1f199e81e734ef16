// Windows implementation of the platform layer: LoadLibraryA, Sleep,
// MultiByteToWideChar.
#include <windows.h>
#include <winsock2.h>

#include <vector>

#include "platform/platform.h"

namespace platform {

namespace detail {
void realSleep(std::uint32_t milliseconds) { ::Sleep(milliseconds); }
}  // namespace detail

std::string nativePath(const std::string& path) { return path; }

LibraryHandle loadLibrary(const std::string& path) {
    return reinterpret_cast<LibraryHandle>(::LoadLibraryA(path.c_str()));
}

Entry findEntry(LibraryHandle library, const char* name) {
    if (library == nullptr) return nullptr;
    return reinterpret_cast<Entry>(::GetProcAddress(static_cast<HMODULE>(library), name));
}

void releaseLibrary(LibraryHandle library) {
    if (library != nullptr) ::FreeLibrary(static_cast<HMODULE>(library));
}

bool isLibraryLoaded(const std::string& path) {
    // GetModuleHandle wants the full path or the base name of a loaded module.
    char full[MAX_PATH];
    DWORD length = ::GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
    const char* name = (length > 0 && length < MAX_PATH) ? full : path.c_str();
    return ::GetModuleHandleA(name) != nullptr;
}

std::uint32_t networkToHost32(std::uint32_t value) { return ntohl(value); }

bool moveFile(const std::string& source, const std::string& target, bool replace) {
    DWORD flags = MOVEFILE_COPY_ALLOWED | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    return ::MoveFileExA(source.c_str(), target.c_str(), flags) != 0;
}

bool fileExists(const std::string& path) {
    DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string modulePathOf(const void* addressInModule) {
    HMODULE module = nullptr;
    if (!::GetModuleHandleExA(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            static_cast<LPCSTR>(addressInModule), &module)) {
        return {};
    }
    char buffer[MAX_PATH];
    DWORD length = ::GetModuleFileNameA(module, buffer, MAX_PATH);
    return std::string(buffer, length);
}

std::string sharedLibraryFileName(const std::string& name) { return name + ".dll"; }

std::string currentDirectory() {
    char buffer[MAX_PATH];
    DWORD length = ::GetCurrentDirectoryA(MAX_PATH, buffer);
    return std::string(buffer, length);
}

bool changeDirectory(const std::string& path) { return ::SetCurrentDirectoryA(path.c_str()) != 0; }

namespace {
std::string convert(const std::string& text, UINT from, UINT to) {
    if (text.empty()) return {};
    int wideLength =
        ::MultiByteToWideChar(from, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (wideLength <= 0) return text;
    std::vector<wchar_t> wide(static_cast<size_t>(wideLength));
    ::MultiByteToWideChar(from, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                          wideLength);
    int length =
        ::WideCharToMultiByte(to, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(length), '\0');
    ::WideCharToMultiByte(to, 0, wide.data(), wideLength, &out[0], length, nullptr, nullptr);
    return out;
}
constexpr UINT kCodePageGbk = 936;
}  // namespace

std::string cp936ToUtf8(const std::string& text) { return convert(text, kCodePageGbk, CP_UTF8); }
std::string utf8ToCp936(const std::string& text) { return convert(text, CP_UTF8, kCodePageGbk); }

}  // namespace platform

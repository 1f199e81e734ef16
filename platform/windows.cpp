// Windows implementation of the platform core: LoadLibraryA, Sleep,
// MoveFileExA, ReadFile, ntohl.
// winsock2.h must come before windows.h.
// clang-format off
#include <winsock2.h>
#include <windows.h>
// clang-format on

#include "platform/platform.h"
#include "platform/sleep_hook.h"

namespace platform {

namespace detail {

void systemSleep(std::uint32_t milliseconds) { ::Sleep(milliseconds); }

SleepHook findProgramSleepHook() {
    // A null module name is the process's executable.
    return reinterpret_cast<SleepHook>(reinterpret_cast<void (*)()>(
        ::GetProcAddress(::GetModuleHandleA(nullptr), kSleepHookName)));
}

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

std::uint32_t networkToHost32(std::uint32_t value) { return ntohl(value); }

bool moveFile(const std::string& source, const std::string& target, bool replace) {
    DWORD flags = MOVEFILE_COPY_ALLOWED | (replace ? MOVEFILE_REPLACE_EXISTING : 0);
    return ::MoveFileExA(source.c_str(), target.c_str(), flags) != 0;
}

std::optional<std::string> regularFilePrefix(const std::string& path, std::size_t count) {
    // Folders and devices (COM1, CON, \\.\...) are refused before any open,
    // so the reader's own port is never touched.
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) {
        return std::nullopt;
    }
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::optional<std::string> prefix;
    if (::GetFileType(file) == FILE_TYPE_DISK) {
        std::string bytes(count, '\0');
        DWORD got = 0;
        if (::ReadFile(file, bytes.data(), static_cast<DWORD>(count), &got, nullptr)) {
            bytes.resize(got);
            prefix = bytes;
        }
    }
    ::CloseHandle(file);
    return prefix;
}

}  // namespace platform

// Windows implementation of the platform core: LoadLibraryA, Sleep,
// MoveFileExA, ReadFile, ntohl, and for the log CreateFileA, WriteFile,
// GetLocalTime and GetCurrentThreadId.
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

std::string absolutePath(const std::string& path) {
    const DWORD length = ::GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
    if (length == 0) return path;
    std::string full(length, '\0');
    const DWORD written = ::GetFullPathNameA(path.c_str(), length, &full[0], nullptr);
    if (written == 0 || written >= length) return path;
    full.resize(written);
    return full;
}

FileHandle openForAppend(const std::string& path, bool truncate) {
    // FILE_APPEND_DATA: every write goes to the end. Emptying the file
    // needs write access; its size needs the attributes.
    const DWORD access = FILE_READ_ATTRIBUTES | (truncate ? GENERIC_WRITE : FILE_APPEND_DATA);
    HANDLE file = ::CreateFileA(
        path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        truncate ? CREATE_ALWAYS : OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    return file == INVALID_HANDLE_VALUE ? kNoFile : reinterpret_cast<FileHandle>(file);
}

bool appendToFile(FileHandle file, const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        DWORD got = 0;
        if (!::WriteFile(reinterpret_cast<HANDLE>(file), bytes.data() + written,
                         static_cast<DWORD>(bytes.size() - written), &got, nullptr) ||
            got == 0) {
            return false;
        }
        written += got;
    }
    return true;
}

std::uint64_t fileSize(FileHandle file) {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(reinterpret_cast<HANDLE>(file), &size)) return 0;
    return static_cast<std::uint64_t>(size.QuadPart);
}

void closeFile(FileHandle file) {
    if (file != kNoFile) ::CloseHandle(reinterpret_cast<HANDLE>(file));
}

LocalTime localTime() {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return LocalTime{now.wYear,   now.wMonth,  now.wDay,         now.wHour,
                     now.wMinute, now.wSecond, now.wMilliseconds};
}

unsigned long currentThreadId() { return ::GetCurrentThreadId(); }

}  // namespace platform

// Windows implementation of the platform core: LoadLibraryA, Sleep,
// MoveFileExA (with a copy across volumes), ReadFile, ntohl, and for the log
// CreateFileA, WriteFile, SetEndOfFile, GetLocalTime and GetCurrentThreadId.
// winsock2.h must come before windows.h.
// clang-format off
#include <winsock2.h>
#include <windows.h>
// clang-format on

#include "platform/code_page_936.h"
#include "platform/file_hook.h"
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

namespace {

constexpr DWORD kChunkSize = 16 * 1024;
constexpr const char* kTemporaryPrefix = "vrn";
constexpr UINT kUniqueName = 0;

// Whether the handle is a reparse point itself (a symbolic link, a
// junction), as FILE_FLAG_OPEN_REPARSE_POINT opens one.
bool isReparsePoint(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION information{};
    return ::GetFileInformationByHandle(file, &information) == 0 ||
           (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// Folders and devices (COM1, CON, \\.\...) are refused before any open, so
// the reader's own port is never touched; what opens must be a disk file.
HANDLE openRegularFile(const std::string& path, Links links) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    const DWORD refused = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE |
                          (links == Links::Refuse ? FILE_ATTRIBUTE_REPARSE_POINT : 0);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & refused) != 0) {
        return INVALID_HANDLE_VALUE;
    }
    const DWORD flags =
        FILE_ATTRIBUTE_NORMAL | (links == Links::Refuse ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, flags, nullptr);
    if (file != INVALID_HANDLE_VALUE && (::GetFileType(file) != FILE_TYPE_DISK ||
                                         (links == Links::Refuse && isReparsePoint(file)))) {
        ::CloseHandle(file);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

std::optional<std::string> readRegularFile(const std::string& path, std::size_t count,
                                           Links links = Links::Follow) {
    HANDLE file = openRegularFile(path, links);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::optional<std::string> bytes = std::string();
    char chunk[kChunkSize];
    while (bytes->size() < count) {
        const std::size_t left = count - bytes->size();
        const DWORD want = left < kChunkSize ? static_cast<DWORD>(left) : kChunkSize;
        DWORD got = 0;
        if (!::ReadFile(file, chunk, want, &got, nullptr)) {
            bytes.reset();
            break;
        }
        if (got == 0) break;
        bytes->append(chunk, got);
    }
    ::CloseHandle(file);
    return bytes;
}

// The folder part of a "\"-separated path, or "." for a bare name. A "\"
// that is the trail byte of a double-byte character is no separator.
std::string folderOf(const std::string& path) {
    std::size_t separator = std::string::npos;
    for (std::size_t i = 0; i < path.size(); i += cp936::characterLength(path, i)) {
        if (path[i] == '\\' || path[i] == '/') separator = i;
    }
    return separator == std::string::npos ? std::string(".") : path.substr(0, separator);
}

// The copy takes the target's place in one rename on the target's volume;
// the older target is untouched until then, and every failure removes the
// copy.
bool moveAcrossVolumes(const std::string& source, const std::string& target, DWORD replaceFlag) {
    char temporary[MAX_PATH];
    if (::GetTempFileNameA(folderOf(target).c_str(), kTemporaryPrefix, kUniqueName, temporary) ==
        0) {
        return false;
    }
    const bool placed =
        ::CopyFileA(source.c_str(), temporary, FALSE) != 0 &&
        ::MoveFileExA(temporary, target.c_str(), replaceFlag | MOVEFILE_WRITE_THROUGH) != 0;
    if (!placed) {
        ::DeleteFileA(temporary);
        return false;
    }
    // The photo is in place; a source that cannot be removed is only a copy.
    ::DeleteFileA(source.c_str());
    return true;
}

}  // namespace

namespace detail {

bool systemMoveFile(const std::string& source, const std::string& target, bool replace) {
    // No MOVEFILE_COPY_ALLOWED: that copies over the older target in place,
    // and a full volume leaves it cut short.
    const DWORD replaceFlag = replace ? MOVEFILE_REPLACE_EXISTING : 0;
    if (::MoveFileExA(source.c_str(), target.c_str(), replaceFlag) != 0) return true;
    if (::GetLastError() != ERROR_NOT_SAME_DEVICE) return false;
    if (!replace && ::GetFileAttributesA(target.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    return moveAcrossVolumes(source, target, replaceFlag);
}

FileHook findProgramFileHook() {
    return reinterpret_cast<FileHook>(
        reinterpret_cast<void (*)()>(::GetProcAddress(::GetModuleHandleA(nullptr), kFileHookName)));
}

}  // namespace detail

std::optional<std::string> regularFilePrefix(const std::string& path, std::size_t count,
                                             Links links) {
    return readRegularFile(path, count, links);
}

std::optional<std::string> regularFileContent(const std::string& path) {
    return readRegularFile(path, std::string().max_size());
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

namespace detail {

FileHandle systemOpenForAppend(const std::string& path, bool truncate) {
    // FILE_WRITE_DATA lets a cut-short write be taken back; every write goes
    // to the end by its offset (appendToFile). The size needs the
    // attributes. A link is opened as itself and then refused, so its
    // target is never written or emptied.
    HANDLE file =
        ::CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES | FILE_WRITE_DATA | FILE_APPEND_DATA,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return kNoFile;
    // A pipe or a device under the name is no file to append to.
    if (::GetFileType(file) != FILE_TYPE_DISK || isReparsePoint(file) ||
        (truncate && ::SetEndOfFile(file) == 0)) {
        ::CloseHandle(file);
        return kNoFile;
    }
    return reinterpret_cast<FileHandle>(file);
}

}  // namespace detail

namespace {

// Both offsets all ones: the write goes to the file's end.
constexpr DWORD kEndOfFile = 0xFFFFFFFF;

void cutOff(HANDLE file, std::size_t bytes) {
    LARGE_INTEGER size{};
    if (bytes == 0 || !::GetFileSizeEx(file, &size) ||
        size.QuadPart < static_cast<LONGLONG>(bytes)) {
        return;
    }
    size.QuadPart -= static_cast<LONGLONG>(bytes);
    if (::SetFilePointerEx(file, size, nullptr, FILE_BEGIN)) ::SetEndOfFile(file);
}

}  // namespace

bool appendToFile(FileHandle file, const std::string& bytes) {
    HANDLE handle = reinterpret_cast<HANDLE>(file);
    std::size_t written = 0;
    while (written < bytes.size()) {
        OVERLAPPED atEnd{};
        atEnd.Offset = kEndOfFile;
        atEnd.OffsetHigh = kEndOfFile;
        DWORD got = 0;
        if (!::WriteFile(handle, bytes.data() + written, static_cast<DWORD>(bytes.size() - written),
                         &got, &atEnd) ||
            got == 0) {
            cutOff(handle, written);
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

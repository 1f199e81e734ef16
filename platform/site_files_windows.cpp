// Windows: FindFirstFile, CreateFile with CREATE_NEW, FlushFileBuffers, and
// MoveFileEx with MOVEFILE_REPLACE_EXISTING, which replaces in one step.
#include <windows.h>

#include <algorithm>

#include "platform/site_files.h"
#include "platform/windows_error_text.h"

namespace platform {

namespace {

// 100-ns intervals since 1601 to seconds since 1970.
std::int64_t unixSeconds(const FILETIME& time) {
    // FILETIME comes as two 32-bit halves; the high one is widened before the shift so that its
    // bits are not lost.
    const std::uint64_t ticks =
        static_cast<std::uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
    constexpr std::uint64_t kTicksPerSecond = 10000000;
    constexpr std::int64_t kSecondsFrom1601To1970 = 11644473600;
    // Subtracted as signed numbers, so a time before 1970 comes out negative: 116444736000000000
    // ticks give 0, and 0 ticks give -11644473600.
    return static_cast<std::int64_t>(ticks / kTicksPerSecond) - kSecondsFrom1601To1970;
}

}  // namespace

std::optional<std::vector<FolderEntry>> listFolder(const std::string& path) {
    WIN32_FIND_DATAA data;
    HANDLE find = ::FindFirstFileA((path + "\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) {
        // An empty drive root has no "." entry to find, so this error means an empty listing and
        // not a failure.
        if (::GetLastError() == ERROR_FILE_NOT_FOUND) return std::vector<FolderEntry>{};
        return std::nullopt;
    }
    std::vector<FolderEntry> entries;
    // FindFirstFile has already filled data with the first entry, so the body runs before
    // FindNextFile. A continue jumps to the loop's condition and still moves on.
    do {
        const std::string name = data.cFileName;
        if (name == "." || name == "..") continue;
        FolderEntry found;
        found.name = name;
        found.folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        found.size =
            found.folder
                ? 0
                : (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow);
        found.modified = unixSeconds(data.ftLastWriteTime);
        entries.push_back(found);
    } while (::FindNextFileA(find, &data));
    ::FindClose(find);
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return entries;
}

bool writeNewFile(const std::string& path, const std::string& bytes, std::string& reason) {
    // CREATE_NEW fails when the name is taken, and share mode 0 keeps others from opening the file
    // until it is closed.
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        reason = systemErrorText(::GetLastError());
        return false;
    }
    std::size_t done = 0;
    DWORD error = 0;
    while (done < bytes.size()) {
        // WriteFile counts in a DWORD, so a size_t length is cut into pieces of at most 1 MiB: 2.5
        // MiB takes three full writes.
        const DWORD chunk =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) {
            error = ::GetLastError();
            // A write of 0 bytes may leave no error code; without one the cleanup below would be
            // skipped.
            if (error == 0) error = ERROR_DISK_FULL;
            break;
        }
        done += written;
    }
    if (error == 0 && !::FlushFileBuffers(file)) error = ::GetLastError();
    ::CloseHandle(file);
    // The handle must be closed by now: it was opened without sharing, so the delete would fail
    // while it stayed open.
    if (error != 0) {
        ::DeleteFileA(path.c_str());
        reason = systemErrorText(error);
        return false;
    }
    return true;
}

bool replaceFile(const std::string& source, const std::string& target, std::string& reason) {
    // Without MOVEFILE_COPY_ALLOWED a move to another volume fails instead of turning into a copy,
    // which would not be one step.
    if (!::MoveFileExA(source.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        reason = systemErrorText(::GetLastError());
        return false;
    }
    return true;
}

bool removeFile(const std::string& path) { return ::DeleteFileA(path.c_str()) != 0; }

// MoveFileEx refuses a read-only target, and one that a handle without
// FILE_SHARE_DELETE holds: opening it for deletion shows that, and changes
// nothing.
Replacing replacing(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return Replacing::Possible;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return Replacing::Folder;
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return Replacing::ReadOnly;
    HANDLE file =
        ::CreateFileA(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return ::GetLastError() == ERROR_SHARING_VIOLATION ? Replacing::Held : Replacing::Possible;
    }
    ::CloseHandle(file);
    return Replacing::Possible;
}

Target targetAt(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    const bool listed = attributes != INVALID_FILE_ATTRIBUTES;
    if (listed && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return Target::Link;
    if (listed && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return Target::Folder;
    // A device (NUL, COM1, \\.\NUL) or a pipe may have no attributes at
    // all; the type of a handle that may neither read nor write tells them
    // from a file.
    HANDLE handle =
        ::CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return listed ? Target::File : Target::Missing;
    const DWORD type = ::GetFileType(handle);
    ::CloseHandle(handle);
    switch (type) {
        case FILE_TYPE_DISK:
            return Target::File;
        case FILE_TYPE_CHAR:
            return Target::Device;
        case FILE_TYPE_PIPE:
            return Target::Pipe;
        default:
            return Target::Other;
    }
}

}  // namespace platform

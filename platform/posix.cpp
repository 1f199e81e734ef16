// POSIX implementation of the platform core: dlopen, nanosleep, rename (with a
// copy across volumes), read, the appending file of the log, localtime_r and
// the thread number.
#include <arpa/inet.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <thread>

#include "platform/code_page_936.h"
#include "platform/file_hook.h"
#include "platform/platform.h"
#include "platform/sleep_hook.h"

namespace platform {

namespace {
Entry entryFromSymbol(void* symbol) {
    Entry entry = nullptr;
    static_assert(sizeof entry == sizeof symbol, "function and data pointers differ in size");
    std::memcpy(&entry, &symbol, sizeof entry);
    return entry;
}
}  // namespace

namespace detail {

void systemSleep(std::uint32_t milliseconds) {
    timespec remaining{static_cast<time_t>(milliseconds / 1000),
                       static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
}

SleepHook findProgramSleepHook() {
    // dlopen(nullptr) is the main program; a program exports the hook with
    // --export-dynamic-symbol (platform/CMakeLists.txt).
    void* program = dlopen(nullptr, RTLD_NOW);
    if (program == nullptr) return nullptr;
    const Entry entry = entryFromSymbol(dlsym(program, kSleepHookName));
    dlclose(program);
    return reinterpret_cast<SleepHook>(entry);
}

}  // namespace detail

std::string nativePath(const std::string& path) {
    std::string result = path;
    // A "\" that is the trail byte of a double-byte character stays.
    for (std::size_t i = 0; i < result.size(); i += cp936::characterLength(result, i)) {
        if (result[i] == '\\') result[i] = '/';
    }
    return result;
}

LibraryHandle loadLibrary(const std::string& path) {
    return dlopen(nativePath(path).c_str(), RTLD_NOW | RTLD_LOCAL);
}

Entry findEntry(LibraryHandle library, const char* name) {
    if (library == nullptr) return nullptr;
    return entryFromSymbol(dlsym(library, name));
}

void releaseLibrary(LibraryHandle library) {
    if (library != nullptr) dlclose(library);
}

std::uint32_t networkToHost32(std::uint32_t value) { return ntohl(value); }

namespace {

constexpr std::size_t kChunkSize = 16 * 1024;
constexpr mode_t kPermissionBits = 07777;
constexpr const char* kTemporarySuffix = ".XXXXXX";

// A descriptor of the regular file at a native path, opened with access
// (and O_CREAT's mode 0644), or -1. O_NONBLOCK: a FIFO must not hold the
// caller until the other end appears; O_NOCTTY: a terminal never becomes
// this process's own.
int openRegularFile(const std::string& native, struct stat& info, int access = O_RDONLY,
                    Links links = Links::Follow) {
    const int noFollow = links == Links::Refuse ? O_NOFOLLOW : 0;
    const int fd =
        open(native.c_str(), access | noFollow | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

std::optional<std::string> readUpTo(int fd, std::size_t count) {
    std::string bytes;
    char chunk[kChunkSize];
    while (bytes.size() < count) {
        const ssize_t got = ::read(fd, chunk, std::min(sizeof chunk, count - bytes.size()));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    return bytes;
}

std::optional<std::string> readRegularFile(const std::string& path, std::size_t count,
                                           Links links = Links::Follow) {
    struct stat info {};
    const int fd = openRegularFile(nativePath(path), info, O_RDONLY, links);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> bytes = readUpTo(fd, count);
    close(fd);
    return bytes;
}

// How many of the bytes were written; fewer than size after a failure.
std::size_t writeSome(int fd, const char* bytes, std::size_t size) {
    std::size_t written = 0;
    while (written < size) {
        const ssize_t put = ::write(fd, bytes + written, size - written);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) break;
        written += static_cast<std::size_t>(put);
    }
    return written;
}

bool writeAll(int fd, const char* bytes, std::size_t size) {
    return writeSome(fd, bytes, size) == size;
}

bool copyAll(int from, int to) {
    char chunk[kChunkSize];
    for (;;) {
        const ssize_t got = ::read(from, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        if (!writeAll(to, chunk, static_cast<std::size_t>(got))) return false;
    }
}

std::string folderOf(const std::string& native) {
    const std::size_t slash = native.rfind('/');
    return slash == std::string::npos ? std::string(".") : native.substr(0, slash);
}

// The source's bytes and permissions in a new file in the target's folder,
// written through to the disk; its path, or empty when anything failed (then
// no temporary file is left).
std::string copyBesideTarget(const std::string& from, const std::string& to) {
    struct stat info {};
    const int source = openRegularFile(from, info);
    if (source < 0) return {};
    std::string temporary = folderOf(to) + "/.vorn-move" + kTemporarySuffix;
    const int copy = mkstemp(temporary.data());
    bool whole = copy >= 0;
    if (whole) {
        whole = copyAll(source, copy) && fchmod(copy, info.st_mode & kPermissionBits) == 0 &&
                fsync(copy) == 0;
        whole = close(copy) == 0 && whole;
        if (!whole) unlink(temporary.c_str());
    }
    close(source);
    return whole ? temporary : std::string();
}

// The copy takes the target's place in one rename on the target's volume;
// without replace, link refuses an existing target.
bool moveAcrossVolumes(const std::string& from, const std::string& to, bool replace) {
    const std::string temporary = copyBesideTarget(from, to);
    if (temporary.empty()) return false;
    const bool placed = replace ? std::rename(temporary.c_str(), to.c_str()) == 0
                                : link(temporary.c_str(), to.c_str()) == 0;
    if (!placed || !replace) unlink(temporary.c_str());
    // The photo is in place; a source that cannot be removed is only a copy.
    if (placed) unlink(from.c_str());
    return placed;
}

}  // namespace

namespace detail {

bool systemMoveFile(const std::string& source, const std::string& target, bool replace) {
    const std::string from = nativePath(source);
    const std::string to = nativePath(target);
    if (!replace && access(to.c_str(), F_OK) == 0) return false;
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    return errno == EXDEV && moveAcrossVolumes(from, to, replace);
}

FileHook findProgramFileHook() {
    void* program = dlopen(nullptr, RTLD_NOW);
    if (program == nullptr) return nullptr;
    const Entry entry = entryFromSymbol(dlsym(program, kFileHookName));
    dlclose(program);
    return reinterpret_cast<FileHook>(entry);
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
    const std::string native = nativePath(path);
    if (!native.empty() && native[0] == '/') return native;
    std::string folder(PATH_MAX, '\0');
    if (getcwd(folder.data(), folder.size()) == nullptr) return native;
    folder.resize(std::strlen(folder.c_str()));
    return folder + "/" + native;
}

namespace detail {

FileHandle systemOpenForAppend(const std::string& path, bool truncate) {
    struct stat info {};
    const int fd =
        openRegularFile(nativePath(path), info,
                        O_WRONLY | O_APPEND | O_CREAT | (truncate ? O_TRUNC : 0), Links::Refuse);
    if (fd < 0) return kNoFile;
    // Writes to the file wait as writes to any file do.
    const int flags = fcntl(fd, F_GETFL);
    if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return static_cast<FileHandle>(fd);
}

}  // namespace detail

bool appendToFile(FileHandle file, const std::string& bytes) {
    const int fd = static_cast<int>(file);
    const std::size_t written = writeSome(fd, bytes.data(), bytes.size());
    if (written == bytes.size()) return true;
    // O_APPEND put the part at the end: cut it off again.
    struct stat info {};
    if (written > 0 && fstat(fd, &info) == 0 && static_cast<std::size_t>(info.st_size) >= written) {
        while (ftruncate(fd, info.st_size - static_cast<off_t>(written)) != 0 && errno == EINTR) {
        }
    }
    return false;
}

std::uint64_t fileSize(FileHandle file) {
    struct stat info {};
    if (fstat(static_cast<int>(file), &info) != 0) return 0;
    return static_cast<std::uint64_t>(info.st_size);
}

void closeFile(FileHandle file) {
    if (file != kNoFile) close(static_cast<int>(file));
}

LocalTime localTime() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm parts{};
    localtime_r(&now.tv_sec, &parts);
    return LocalTime{parts.tm_year + 1900,
                     parts.tm_mon + 1,
                     parts.tm_mday,
                     parts.tm_hour,
                     parts.tm_min,
                     parts.tm_sec,
                     static_cast<int>(now.tv_nsec / 1000000)};
}

unsigned long currentThreadId() {
#ifdef SYS_gettid
    // The number that ps, top and gdb show.
    return static_cast<unsigned long>(syscall(SYS_gettid));
#else
    return static_cast<unsigned long>(std::hash<std::thread::id>{}(std::this_thread::get_id()));
#endif
}

}  // namespace platform

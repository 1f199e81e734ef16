// POSIX implementation of the platform core: dlopen, nanosleep, rename, read.
#include <arpa/inet.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/code_page_936.h"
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

bool moveFile(const std::string& source, const std::string& target, bool replace) {
    const std::string from = nativePath(source);
    const std::string to = nativePath(target);
    if (!replace && access(to.c_str(), F_OK) == 0) return false;
    return std::rename(from.c_str(), to.c_str()) == 0;
}

std::optional<std::string> regularFilePrefix(const std::string& path, std::size_t count) {
    // O_NONBLOCK: a FIFO must not hold the caller until a writer appears.
    const int fd = open(nativePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::optional<std::string> prefix;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        std::string bytes(count, '\0');
        const ssize_t got = ::read(fd, bytes.data(), count);
        if (got >= 0) {
            bytes.resize(static_cast<std::size_t>(got));
            prefix = bytes;
        }
    }
    close(fd);
    return prefix;
}

}  // namespace platform

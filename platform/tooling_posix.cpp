// POSIX implementation of the tooling calls: dl_iterate_phdr, /proc, iconv.
#include <dirent.h>
#include <dlfcn.h>
#include <iconv.h>
#include <limits.h>
#include <link.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/tooling.h"

namespace platform {

// Answers questions about this process, its files and its modules, and converts text between code
// pages. Paths to be looked up go through nativePath first, so both path forms work. Module calls
// walk dl_iterate_phdr, whose callbacks pass their result back through the data pointer, and open
// descriptors are counted in /proc/self/fd. Both code page 936 conversions share convert, while
// the calls about the system's form have fixed answers, as that form is UTF-8 here.
bool isLibraryLoaded(const std::string& path) {
    void* handle = dlopen(nativePath(path).c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) return false;
    dlclose(handle);  // balances the reference that RTLD_NOLOAD took
    return true;
}

PathKind pathKind(const std::string& path) {
    struct stat info {};
    // stat follows links, so a link to a FIFO counts as a FIFO and a dangling link as missing. Any
    // other failure, such as a folder that may not be searched, also reads as missing.
    if (stat(nativePath(path).c_str(), &info) != 0) return PathKind::Missing;
    if (S_ISREG(info.st_mode)) return PathKind::File;
    if (S_ISDIR(info.st_mode)) return PathKind::Folder;
    if (S_ISFIFO(info.st_mode)) return PathKind::Fifo;
    return PathKind::Other;
}

bool fileExists(const std::string& path) {
    struct stat info {};
    return stat(nativePath(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool directoryExists(const std::string& path) {
    struct stat info {};
    return stat(nativePath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string joinPath(const std::string& systemFolder, const std::string& pluginPath) {
    // An empty folder gets no separator: a leading "/" would turn the relative path into an
    // absolute one.
    const bool separated = systemFolder.empty() || systemFolder.back() == '/';
    return systemFolder + (separated ? "" : "/") + nativePath(pluginPath);
}

std::string parentFolder(const std::string& systemPath) {
    // "/srv/kit/a.txt" gives "/srv/kit"; "a.txt" has no slash and gives an empty string.
    const std::size_t slash = systemPath.find_last_of('/');
    return slash == std::string::npos ? std::string() : systemPath.substr(0, slash);
}

namespace {
// Falls back to the path as given when realpath fails. realpath needs a buffer of PATH_MAX bytes.
std::string resolvedPath(const char* path) {
    char resolved[PATH_MAX];
    return realpath(path, resolved) != nullptr ? std::string(resolved) : std::string(path);
}
}  // namespace

// Carries the question and the answer through the void pointer of dl_iterate_phdr: modulePathOf
// sets address, findModuleOf fills in the rest.
struct ModuleSearch {
    std::uintptr_t address = 0;
    bool found = false;
    bool isMainProgram = false;
    std::string name;
};

// Called once for each loaded module; returning 1 ends the walk, 0 goes on to the next module.
int findModuleOf(dl_phdr_info* info, size_t, void* data) {
    auto* search = static_cast<ModuleSearch*>(data);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD) continue;
        // Segment addresses are relative to the module's load base. With base 0x70000000, p_vaddr
        // 0x1000 and p_memsz 0x2000, the segment covers 0x70001000 up to but not including
        // 0x70003000.
        const std::uintptr_t start = info->dlpi_addr + segment.p_vaddr;
        if (search->address >= start && search->address < start + segment.p_memsz) {
            search->found = true;
            // The main program is listed with an empty name.
            search->isMainProgram = info->dlpi_name == nullptr || info->dlpi_name[0] == '\0';
            search->name = search->isMainProgram ? "" : info->dlpi_name;
            return 1;
        }
    }
    return 0;
}

std::string modulePathOf(const void* addressInModule) {
    ModuleSearch search;
    search.address = reinterpret_cast<std::uintptr_t>(addressInModule);
    dl_iterate_phdr(findModuleOf, &search);
    if (!search.found) return {};
    // The main program has no name in the list, so its path is read from the link that /proc keeps
    // to it.
    return resolvedPath(search.isMainProgram ? "/proc/self/exe" : search.name.c_str());
}

std::string sharedLibraryFileName(const std::string& name) { return name + ".so"; }

std::string currentDirectory() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string();
}

bool changeDirectory(const std::string& path) { return chdir(nativePath(path).c_str()) == 0; }

std::size_t heapBytesInUse() {
    // mallinfo2 counts in size_t, where the older mallinfo has int fields that wrap on large
    // heaps.
    const struct mallinfo2 info = mallinfo2();
    // Chunks in use in the arenas plus the blocks malloc mapped on its own.
    return info.uordblks + info.hblkhd;
}

std::size_t openHandleCount() {
    DIR* fds = opendir("/proc/self/fd");
    if (fds == nullptr) return 0;
    std::size_t count = 0;
    while (const dirent* entry = readdir(fds)) {
        // Skips "." and ".."; the descriptors are listed as plain numbers.
        if (entry->d_name[0] != '.') ++count;
    }
    closedir(fds);
    // With 0, 1 and 2 open, opendir adds 3, the loop counts 4 and the result is 3.
    return count - 1;  // the listing's own descriptor
}

namespace {
int countModule(dl_phdr_info*, size_t, void* data) {
    ++*static_cast<std::size_t*>(data);
    return 0;
}
}  // namespace

std::size_t loadedModuleCount() {
    std::size_t count = 0;
    dl_iterate_phdr(countModule, &count);
    return count;
}

namespace {
std::string convert(const std::string& text, const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    // When iconv does not know the pair of code pages, the text comes back unconverted.
    if (cd == reinterpret_cast<iconv_t>(-1)) return text;
    std::string out;
    out.reserve(text.size() * 2);
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char buffer[256];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        // iconv moves in and inLeft past what it converted, so after a full buffer the next round
        // goes on from there.
        size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        // Appended before the error check, since the text ahead of a bad byte is already in the
        // buffer.
        out.append(buffer, static_cast<size_t>(outPtr - buffer));
        if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
            // An invalid or truncated sequence: mark it and go on.
            out.push_back('?');
            // Only one byte is skipped before the next try, so "A", 0xFF, "B" becomes "A?B", and a
            // four-byte UTF-8 character that GBK lacks becomes four "?".
            ++in;
            --inLeft;
        }
    }
    iconv_close(cd);
    return out;
}
}  // namespace

// The target comes before the source, in the order iconv_open takes them.
std::string cp936ToUtf8(const std::string& text) { return convert(text, "UTF-8", "GBK"); }
std::string utf8ToCp936(const std::string& text) { return convert(text, "GBK", "UTF-8"); }

// The system's paths are UTF-8 bytes already.
std::string systemToUtf8(const std::string& text) { return text; }
std::string utf8ToSystem(const std::string& text) { return text; }
unsigned systemCodePage() { return 65001; }
std::string currentDirectoryOutsideCodePage() { return {}; }
std::string modulePathOutsideCodePage(const void*) { return {}; }
std::string argumentOutsideCodePage() { return {}; }

// PATH_MAX counts the closing null: 4096 leaves 4095 characters.
std::size_t longestFolderPath() { return PATH_MAX - 1; }
std::size_t longestFilePath() { return PATH_MAX - 1; }

}  // namespace platform

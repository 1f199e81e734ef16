// Windows implementation of the tooling calls: module and heap walks, the
// handle list, MultiByteToWideChar, and the wide names of the current folder,
// a module and the command line.
// tlhelp32.h must come after windows.h.
// clang-format off
#include <windows.h>
#include <shellapi.h>
#include <tlhelp32.h>
// clang-format on

#include <algorithm>
#include <vector>

#include "platform/tooling.h"

namespace platform {

bool isLibraryLoaded(const std::string& path) {
    // GetModuleHandle wants the full path or the base name of a loaded module.
    char full[MAX_PATH];
    DWORD length = ::GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
    const char* name = (length > 0 && length < MAX_PATH) ? full : path.c_str();
    return ::GetModuleHandleA(name) != nullptr;
}

PathKind pathKind(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::Missing;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::Folder : PathKind::File;
}

bool fileExists(const std::string& path) {
    DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool directoryExists(const std::string& path) {
    DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::string joinPath(const std::string& systemFolder, const std::string& pluginPath) {
    // The narrow calls take the plug-in's bytes as ANSI text, as they do when
    // the plug-in itself passes them: nothing to convert.
    if (systemFolder.empty()) return pluginPath;
    // A "\" that ends the folder may be the trail byte of its last character.
    const char* end = systemFolder.c_str() + systemFolder.size();
    const char* last = ::CharPrevA(systemFolder.c_str(), end);
    const bool separated = last == end - 1 && (*last == '\\' || *last == '/');
    return systemFolder + (separated ? "" : "\\") + pluginPath;
}

std::string parentFolder(const std::string& systemPath) {
    // Character by character in the ANSI code page: a trail byte may be "\".
    const char* last = nullptr;
    for (const char* c = systemPath.c_str(); *c != '\0'; c = ::CharNextA(c)) {
        if (*c == '\\' || *c == '/') last = c;
    }
    return last == nullptr ? std::string() : std::string(systemPath.c_str(), last);
}

namespace {
// The module that holds the address; null when none does.
HMODULE moduleOf(const void* addressInModule) {
    HMODULE module = nullptr;
    return ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                    GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                static_cast<LPCSTR>(addressInModule), &module)
               ? module
               : nullptr;
}
}  // namespace

std::string modulePathOf(const void* addressInModule) {
    const HMODULE module = moduleOf(addressInModule);
    if (module == nullptr) return {};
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
std::size_t busyBytes(HANDLE heap) {
    std::size_t total = 0;
    if (!::HeapLock(heap)) return 0;
    PROCESS_HEAP_ENTRY entry{};
    while (::HeapWalk(heap, &entry)) {
        if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) total += entry.cbData;
    }
    ::HeapUnlock(heap);
    return total;
}
}  // namespace

std::size_t heapBytesInUse() {
    // Allocated before the walk: the list lives on one of the walked heaps.
    const DWORD wanted = ::GetProcessHeaps(0, nullptr);
    std::vector<HANDLE> heaps(wanted);
    const DWORD count = std::min(::GetProcessHeaps(wanted, heaps.data()), wanted);
    std::size_t total = 0;
    for (DWORD i = 0; i < count; ++i) total += busyBytes(heaps[i]);
    return total;
}

namespace {
// One entry of the system's handle list (NtQuerySystemInformation, class 16).
struct SystemHandleEntry {
    ULONG processId;
    UCHAR objectType;
    UCHAR flags;
    USHORT handle;
    PVOID object;
    ACCESS_MASK access;
};
struct SystemHandleList {
    ULONG count;
    SystemHandleEntry entries[1];
};
using QuerySystemInformation = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);
constexpr ULONG kSystemHandleInformation = 16;
constexpr LONG kInfoLengthMismatch = static_cast<LONG>(0xC0000004);
constexpr std::size_t kFirstListBytes = 1 << 16;
constexpr std::size_t kLargestListBytes = 1 << 28;

// This process's entries in the system's handle list.
std::size_t handlesInSystemList() {
    const auto query = reinterpret_cast<QuerySystemInformation>(reinterpret_cast<void (*)()>(
        ::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
    if (query == nullptr) return 0;
    std::vector<unsigned char> buffer(kFirstListBytes);
    LONG status = kInfoLengthMismatch;
    while (buffer.size() <= kLargestListBytes &&
           (status = query(kSystemHandleInformation, buffer.data(),
                           static_cast<ULONG>(buffer.size()), nullptr)) == kInfoLengthMismatch) {
        buffer.resize(buffer.size() * 2);
    }
    if (status != 0) return 0;
    const auto* list = reinterpret_cast<const SystemHandleList*>(buffer.data());
    const ULONG self = ::GetCurrentProcessId();
    std::size_t count = 0;
    for (ULONG i = 0; i < list->count; ++i) count += list->entries[i].processId == self;
    return count;
}
}  // namespace

std::size_t openHandleCount() {
    DWORD count = 0;
    // A process always holds some handles: 0 is wine, which does not count
    // them here but does keep the system's list.
    if (::GetProcessHandleCount(::GetCurrentProcess(), &count) && count > 0) return count;
    return handlesInSystemList();
}

std::size_t loadedModuleCount() {
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    std::size_t count = 0;
    MODULEENTRY32 module{};
    module.dwSize = sizeof module;
    for (BOOL more = ::Module32First(snapshot, &module); more;
         more = ::Module32Next(snapshot, &module)) {
        ++count;
    }
    ::CloseHandle(snapshot);
    return count;
}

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

std::string systemToUtf8(const std::string& text) { return convert(text, CP_ACP, CP_UTF8); }
std::string utf8ToSystem(const std::string& text) { return convert(text, CP_UTF8, CP_ACP); }
unsigned systemCodePage() { return ::GetACP(); }

namespace {
constexpr DWORD kLongestPath = 32768;

// The wide name in UTF-8 when the ANSI code page lacks one of its
// characters; empty when it holds them all.
std::string outsideCodePage(const wchar_t* name, int length) {
    // A system whose ANSI code page is UTF-8 holds every name (and refuses the
    // question).
    if (length <= 0 || ::GetACP() == CP_UTF8) return {};
    BOOL lacking = FALSE;
    ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, name, length, nullptr, 0, nullptr,
                          &lacking);
    if (!lacking) return {};
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, name, length, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(std::max(size, 0)), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, name, length, &utf8[0], size, nullptr, nullptr);
    return utf8;
}
}  // namespace

std::string currentDirectoryOutsideCodePage() {
    std::vector<wchar_t> buffer(kLongestPath);
    const DWORD length = ::GetCurrentDirectoryW(kLongestPath, buffer.data());
    return length < kLongestPath ? outsideCodePage(buffer.data(), static_cast<int>(length)) : "";
}

std::string modulePathOutsideCodePage(const void* addressInModule) {
    const HMODULE module = moduleOf(addressInModule);
    if (module == nullptr) return {};
    std::vector<wchar_t> buffer(kLongestPath);
    const DWORD length = ::GetModuleFileNameW(module, buffer.data(), kLongestPath);
    return length < kLongestPath ? outsideCodePage(buffer.data(), static_cast<int>(length)) : "";
}

std::string argumentOutsideCodePage() {
    int count = 0;
    wchar_t** words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (words == nullptr) return {};
    std::string found;
    // Word 0 is the program, whose folder modulePathOutsideCodePage names.
    for (int i = 1; i < count && found.empty(); ++i) {
        found = outsideCodePage(words[i], static_cast<int>(wcslen(words[i])));
    }
    ::LocalFree(words);
    return found;
}

std::size_t longestFolderPath() { return MAX_PATH - 2; }
std::size_t longestFilePath() { return MAX_PATH - 1; }

}  // namespace platform

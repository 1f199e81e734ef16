// Windows: the version from RtlGetVersion (GetVersionEx answers what the
// program's manifest claims), the code pages and the user's languages.
#include <windows.h>

#include <cstdio>

#include "platform/system_info.h"

namespace platform {

namespace {

// Collects readings of the running Windows into name and value pairs, in the order systemFacts
// adds them. The helpers above it turn a version, a locale name or a language number into ASCII
// text. A version or locale that cannot be read becomes a marked word, so its pair is still in the
// list.
std::string windowsVersion() {
    using RtlGetVersionEntry = LONG(WINAPI*)(OSVERSIONINFOW*);
    // ntdll is mapped in every Windows process, so a handle without a reference of its own is
    // enough and nothing is freed.
    const HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");
    const auto entry = ntdll == nullptr
                           ? nullptr
                           : reinterpret_cast<RtlGetVersionEntry>(
                                 reinterpret_cast<void*>(::GetProcAddress(ntdll, "RtlGetVersion")));
    OSVERSIONINFOW info{};
    // The call reads this size to know which structure it was given, so it must be set first.
    info.dwOSVersionInfoSize = sizeof(info);
    if (entry == nullptr || entry(&info) != 0) return N_("unknown");
    // Major 10, minor 0 and build 19045 give "10.0.19045".
    return std::to_string(info.dwMajorVersion) + "." + std::to_string(info.dwMinorVersion) + "." +
           std::to_string(info.dwBuildNumber);
}

std::string localeName(bool user) {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    const int length = user ? ::GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH)
                            : ::GetSystemDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH);
    // A successful call counts the closing null too, so 0 can only mean failure.
    if (length == 0) return N_("unknown");
    std::string ascii;
    for (const wchar_t* c = name; *c != 0; ++c) ascii += static_cast<char>(*c < 128 ? *c : '?');
    return ascii;
}

std::string languageId(LANGID id) {
    char text[16];
    // Padded to four digits: 1033 gives "0x0409".
    std::snprintf(text, sizeof(text), "0x%04X", static_cast<unsigned>(id));
    return text;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> systemFacts() {
    std::vector<std::pair<std::string, std::string>> facts;
    facts.emplace_back(N_("Windows version"), windowsVersion());
    facts.emplace_back(N_("ANSI code page"), std::to_string(::GetACP()));
    facts.emplace_back(N_("OEM code page"), std::to_string(::GetOEMCP()));
    // 0 when the process has no console attached.
    const UINT console = ::GetConsoleOutputCP();
    facts.emplace_back(N_("console code page"),
                       console != 0 ? std::to_string(console) : N_("no console"));
    facts.emplace_back(N_("user locale"), localeName(true));
    facts.emplace_back(N_("system locale"), localeName(false));
    facts.emplace_back(N_("user interface language"), languageId(::GetUserDefaultUILanguage()));
    return facts;
}

}  // namespace platform

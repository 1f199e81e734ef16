// The image's load configuration (IMAGE_LOAD_CONFIG_DIRECTORY32), which the
// linker points the image at when _load_config_used exists. On x86 it names
// the table of the image's registered exception handlers (SafeSEH: the
// linker's __safe_se_handler_table) and the /GS cookie. Without it the
// linker marks the image as having no SEH handlers at all, and Windows
// would then refuse to unwind C++ exceptions through it.
#include <stddef.h>
#include <stdint.h>
#include <windows.h>

extern "C" {

extern uintptr_t __security_cookie;
// Made by the linker: the handlers' addresses, and their count as the
// address of the second symbol.
extern const void* __safe_se_handler_table[];
extern const char __safe_se_handler_count;

// The directory's fields up to SEHandlerCount, with pointer fields so that
// the linker fills them with relocated addresses.
struct LoadConfigDirectory {
    DWORD size;
    DWORD timeDateStamp;
    WORD majorVersion;
    WORD minorVersion;
    DWORD globalFlagsClear;
    DWORD globalFlagsSet;
    DWORD criticalSectionDefaultTimeout;
    DWORD deCommitFreeBlockThreshold;
    DWORD deCommitTotalFreeThreshold;
    DWORD lockPrefixTable;
    DWORD maximumAllocationSize;
    DWORD virtualMemoryThreshold;
    DWORD processHeapFlags;
    DWORD processAffinityMask;
    WORD csdVersion;
    WORD dependentLoadFlags;
    DWORD editList;
    const uintptr_t* securityCookie;
    const void* const* seHandlerTable;
    const char* seHandlerCount;
};
static_assert(offsetof(LoadConfigDirectory, securityCookie) == 0x3C, "SecurityCookie field");
static_assert(offsetof(LoadConfigDirectory, seHandlerCount) == 0x44, "SEHandlerCount field");
static_assert(sizeof(LoadConfigDirectory) == 0x48, "load configuration size");

extern const LoadConfigDirectory _load_config_used = {sizeof(LoadConfigDirectory),
                                                      0,
                                                      0,
                                                      0,
                                                      0,
                                                      0,
                                                      0,
                                                      0,
                                                      0,
                                                      0,
                                                      0,
                                                      0,
                                                      0,
                                                      0,
                                                      0,
                                                      0,
                                                      0,
                                                      &__security_cookie,
                                                      __safe_se_handler_table,
                                                      &__safe_se_handler_count};

}  // extern "C"

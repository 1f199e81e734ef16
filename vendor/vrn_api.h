// Entry points of the reader maker's library ThirdInOne.dll. Every entry is
// exported under its plain name and uses the Windows standard calling
// convention. Truth values come back in one byte, 0 meaning false.
#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/export.h"

#define VRN_CALL VORN_STDCALL

// The eleven entries, each once, in the order of the plug-in's entry table:
// X(name, result, (parameters)). Everything that names the entries is made
// from this list: the pointer types below, the name table, the plug-in's
// bound-entry table, the signature checks of our own reader libraries, and
// the export lists of their builds (readers/CMakeLists.txt reads the rows).
// Comments on the rows:
// - VRN_Init opens the port and answers whether the reader is there.
// - VRN_Beep2: length in the library's own unit.
// - VRN_LookupCard mode 2: EM card, number in buffer bytes 1..4 most
//   significant first; mode 1: Mifare card, number in bytes 0..3 least
//   significant first.
// - VRN_ReadMefire reads an identity card into a 2048-byte buffer; 1 or more
//   is success.
// - VRN_WriteMefire: only a result of 1 counts as written.
// clang-format off
#define VRN_ENTRIES(X)                                                                   \
    X(VRN_Init, VRN_BOOL, (int port, int baud))                                          \
    X(VRN_Close, VRN_BOOL, (int port))                                                   \
    X(VRN_Beep2, VRN_BOOL, (std::uint8_t length))                                        \
    X(VRN_Led, VRN_BOOL, (std::uint8_t led))                                             \
    X(VRN_LoadKey, VRN_BOOL, (std::uint8_t mode, std::uint8_t sector, std::uint8_t* key)) \
    X(VRN_LookupCard, VRN_BOOL, (int mode, std::uint8_t* buffer16, std::uint8_t* status)) \
    X(VRN_Authenticate, VRN_BOOL, (std::uint8_t mode, std::uint8_t sector))              \
    X(VRN_ReadMefire, int, (int what, std::uint8_t* buffer2048))                         \
    X(VRN_WriteMefire, VRN_BOOL, (int block, std::uint8_t* data))                        \
    X(VRN_GT_Halt, VRN_BOOL, ())                                                         \
    X(VRN_GT_Reset, VRN_BOOL, ())
// clang-format on

extern "C" {
using VRN_BOOL = std::uint8_t;

// VRN_Init_t and the others: the entries' pointer types.
#define VRN_POINTER_TYPE(name, result, parameters) using name##_t = result(VRN_CALL*) parameters;
VRN_ENTRIES(VRN_POINTER_TYPE)
#undef VRN_POINTER_TYPE
}

// Placed after a library's own definitions of the entries: each has the
// signature of the list.
#define VRN_CHECK_SIGNATURE(name, result, parameters)        \
    static_assert(std::is_same_v<decltype(&name), name##_t>, \
                  #name " has the signature of the entry list");
#define VRN_CHECK_SIGNATURES() VRN_ENTRIES(VRN_CHECK_SIGNATURE)

namespace vendor {

constexpr int kLookupBufferSize = 16;
constexpr int kIdentityBufferSize = 2048;
constexpr int kLookupModeEm = 2;
constexpr int kLookupModeMifare = 1;
constexpr int kReadIdentityCard = 255;

// Positions in the entry list: Entry::VRN_Init is 0, and so on.
#define VRN_ENTRY_POSITION(name, result, parameters) name,
enum class Entry { VRN_ENTRIES(VRN_ENTRY_POSITION) };
#undef VRN_ENTRY_POSITION

// The entries' exported names, in list order.
#define VRN_ENTRY_NAME(name, result, parameters) #name,
constexpr const char* kEntryNames[] = {VRN_ENTRIES(VRN_ENTRY_NAME)};
#undef VRN_ENTRY_NAME
constexpr int kEntryCount = sizeof(kEntryNames) / sizeof(kEntryNames[0]);

constexpr const char* entryName(Entry entry) { return kEntryNames[static_cast<int>(entry)]; }

// The pointer type of an entry: EntryType<Entry::VRN_Init> is VRN_Init_t.
template <Entry E>
struct EntryPointer;
#define VRN_ENTRY_POINTER(name, result, parameters) \
    template <>                                     \
    struct EntryPointer<Entry::name> {              \
        using type = name##_t;                      \
    };
VRN_ENTRIES(VRN_ENTRY_POINTER)
#undef VRN_ENTRY_POINTER
template <Entry E>
using EntryType = typename EntryPointer<E>::type;

}  // namespace vendor

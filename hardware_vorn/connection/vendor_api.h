// The bound vendor library: its handle and its eleven entries.
#pragma once

#include <array>
#include <string>

#include "platform/platform.h"
#include "vendor/vrn_api.h"

namespace vorn {

struct VendorApi {
    platform::LibraryHandle library = nullptr;
    // In the order of the entry list (vendor/vrn_api.h).
    std::array<platform::Entry, vendor::kEntryCount> entries{};

    // True when every entry is resolved, so any of them may be called.
    bool bound() const;

    // The bound entry as its own pointer type.
    template <vendor::Entry E>
    vendor::EntryType<E> entry() const {
        return reinterpret_cast<vendor::EntryType<E>>(entries[static_cast<int>(E)]);
    }

    VRN_Init_t init() const { return entry<vendor::Entry::VRN_Init>(); }
    VRN_Close_t close() const { return entry<vendor::Entry::VRN_Close>(); }
    VRN_Beep2_t beep2() const { return entry<vendor::Entry::VRN_Beep2>(); }
    VRN_LookupCard_t lookupCard() const { return entry<vendor::Entry::VRN_LookupCard>(); }
    VRN_ReadMefire_t readMefire() const { return entry<vendor::Entry::VRN_ReadMefire>(); }
    VRN_WriteMefire_t writeMefire() const { return entry<vendor::Entry::VRN_WriteMefire>(); }
    VRN_GT_Reset_t gtReset() const { return entry<vendor::Entry::VRN_GT_Reset>(); }
};

// The maker's library, in the device folder.
constexpr const char* kVendorLibraryName = "ThirdInOne.dll";

// ".\hardware\" + folder, relative to the host's current folder.
std::string deviceFolderPath(const std::string& deviceFolder);
// ".\hardware\" + folder + "\ThirdInOne.dll".
std::string vendorLibraryPath(const std::string& deviceFolder);

enum class BindResult {
    Bound,         // the library loaded and all eleven entries resolved
    NotBound,      // it did not load, or an entry is missing
    PathNotBuilt,  // building its path failed (memory exhausted); nothing was tried
};

// Loads the device folder's library and resolves its entries. Anything but
// Bound leaves nothing loaded; the function throws nothing.
BindResult bindVendorLibrary(VendorApi& api, const std::string& deviceFolder);
// Releases the library and empties the table.
void unbindVendorLibrary(VendorApi& api);

}  // namespace vorn

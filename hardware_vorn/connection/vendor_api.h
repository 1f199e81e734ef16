// The bound vendor library: its handle and its eleven entries.
#pragma once

#include <array>
#include <string>

#include "platform/platform.h"
#include "vendor/vrn_api.h"

namespace vorn {

// Indexes into VendorApi::entries, in the order of vendor::kEntryNames.
enum VendorEntry {
    kInit,
    kClose,
    kBeep2,
    kLed,
    kLoadKey,
    kLookupCard,
    kAuthenticate,
    kReadMefire,
    kWriteMefire,
    kGtHalt,
    kGtReset,
};

struct VendorApi {
    platform::LibraryHandle library = nullptr;
    std::array<platform::Entry, vendor::kEntryCount> entries{};

    // True when every entry is resolved, so any of them may be called.
    bool bound() const;

    VRN_Init_t init() const { return reinterpret_cast<VRN_Init_t>(entries[kInit]); }
    VRN_Close_t close() const { return reinterpret_cast<VRN_Close_t>(entries[kClose]); }
    VRN_Beep2_t beep2() const { return reinterpret_cast<VRN_Beep2_t>(entries[kBeep2]); }
    VRN_LookupCard_t lookupCard() const {
        return reinterpret_cast<VRN_LookupCard_t>(entries[kLookupCard]);
    }
    VRN_ReadMefire_t readMefire() const {
        return reinterpret_cast<VRN_ReadMefire_t>(entries[kReadMefire]);
    }
    VRN_WriteMefire_t writeMefire() const {
        return reinterpret_cast<VRN_WriteMefire_t>(entries[kWriteMefire]);
    }
    VRN_GT_Reset_t gtReset() const { return reinterpret_cast<VRN_GT_Reset_t>(entries[kGtReset]); }
};

// ".\hardware\" + folder + "\ThirdInOne.dll", relative to the host's
// current folder.
std::string vendorLibraryPath(const std::string& deviceFolder);

// True when the library loaded and all eleven entries resolved. A failure
// leaves nothing loaded.
bool bindVendorLibrary(VendorApi& api, const std::string& deviceFolder);
// Releases the library and empties the table.
void unbindVendorLibrary(VendorApi& api);

}  // namespace vorn

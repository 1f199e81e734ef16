// The bound vendor library: its handle and its eleven entries, shared by
// every reader object of the process.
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

VendorApi& vendorApi();

// ".\hardware\" + folder + "\ThirdInOne.dll", relative to the host's
// current folder.
std::string vendorLibraryPath(const std::string& deviceFolder);

// 0 when all eleven entries resolved; -1 when the library did not load or an
// entry is missing; 2 when the path could not be built. A failure leaves
// nothing loaded.
int bindVendorLibrary(const std::string& deviceFolder);
// Releases the library and empties the table; always 0.
int unbindVendorLibrary();

}  // namespace vorn

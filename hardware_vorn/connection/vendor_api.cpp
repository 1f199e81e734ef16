#include "hardware_vorn/connection/vendor_api.h"

#include <algorithm>
#include <exception>

namespace vorn {

namespace {
constexpr const char* kHardwareFolder = ".\\hardware\\";
constexpr const char* kVendorLibraryFile = "\\ThirdInOne.dll";
}  // namespace

bool VendorApi::bound() const {
    return library != nullptr &&
           std::all_of(entries.begin(), entries.end(), [](platform::Entry e) { return e; });
}

std::string vendorLibraryPath(const std::string& deviceFolder) {
    return kHardwareFolder + deviceFolder + kVendorLibraryFile;
}

BindResult bindVendorLibrary(VendorApi& api, const std::string& deviceFolder) {
    std::string path;
    try {
        path = vendorLibraryPath(deviceFolder);
    } catch (const std::exception&) {
        // The plug-in's own failure never reaches the host as an exception.
        return BindResult::PathNotBuilt;
    }
    api.library = platform::loadLibrary(path);
    // Every name is looked up, even after a missing one.
    for (int i = 0; i < vendor::kEntryCount; ++i) {
        api.entries[i] = platform::findEntry(api.library, vendor::kEntryNames[i]);
    }
    if (api.bound()) return BindResult::Bound;
    // A library missing an entry is not kept loaded.
    unbindVendorLibrary(api);
    return BindResult::NotBound;
}

void unbindVendorLibrary(VendorApi& api) {
    if (api.library != nullptr) platform::releaseLibrary(api.library);
    api.library = nullptr;
    api.entries.fill(nullptr);
}

}  // namespace vorn

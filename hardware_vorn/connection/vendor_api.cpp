#include "hardware_vorn/connection/vendor_api.h"

#include <algorithm>
#include <new>

namespace vorn {

namespace {
constexpr const char* kHardwareFolder = ".\\hardware\\";
constexpr const char* kVendorLibraryFile = "\\ThirdInOne.dll";
constexpr int kBound = 0;
constexpr int kNotBound = -1;
constexpr int kPathFailed = 2;
}  // namespace

bool VendorApi::bound() const {
    return library != nullptr &&
           std::all_of(entries.begin(), entries.end(), [](platform::Entry e) { return e; });
}

VendorApi& vendorApi() {
    static VendorApi api;
    return api;
}

std::string vendorLibraryPath(const std::string& deviceFolder) {
    return kHardwareFolder + deviceFolder + kVendorLibraryFile;
}

int bindVendorLibrary(const std::string& deviceFolder) {
    std::string path;
    try {
        path = vendorLibraryPath(deviceFolder);
    } catch (const std::bad_alloc&) {
        return kPathFailed;
    }
    VendorApi& api = vendorApi();
    api.library = platform::loadLibrary(path);
    // Every name is looked up, even after a missing one.
    for (int i = 0; i < vendor::kEntryCount; ++i) {
        api.entries[i] = platform::findEntry(api.library, vendor::kEntryNames[i]);
    }
    if (api.bound()) return kBound;
    // A library missing an entry is not kept loaded.
    unbindVendorLibrary();
    return kNotBound;
}

int unbindVendorLibrary() {
    VendorApi& api = vendorApi();
    if (api.library != nullptr) platform::releaseLibrary(api.library);
    api.library = nullptr;
    api.entries.fill(nullptr);
    return 0;
}

}  // namespace vorn

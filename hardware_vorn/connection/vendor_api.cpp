/*
 * Loads the vendor library from the device folder and fills a VendorApi's entry table, all or
 * nothing. A bind that finds the library or an entry missing ends in unbindVendorLibrary, which
 * empties the table again. Binding overwrites the handle without releasing an earlier one, so
 * unbind first when api already holds a library.
 */
#include "hardware_vorn/connection/vendor_api.h"

#include <algorithm>
#include <exception>

#include "hardware_vorn/diagnostics/plugin_log.h"

namespace vorn {

namespace {
constexpr const char* kHardwareFolder = ".\\hardware\\";
}  // namespace

bool VendorApi::bound() const {
    return library != nullptr &&
           std::all_of(entries.begin(), entries.end(), [](platform::Entry e) { return e; });
}

std::string deviceFolderPath(const std::string& deviceFolder) {
    return kHardwareFolder + deviceFolder;
}

std::string vendorLibraryPath(const std::string& deviceFolder) {
    return deviceFolderPath(deviceFolder) + "\\" + kVendorLibraryName;
}

BindResult bindVendorLibrary(VendorApi& api, const std::string& deviceFolder) {
    std::string path;
    try {
        path = vendorLibraryPath(deviceFolder);
    } catch (const std::exception&) {
        // The plug-in's own failure never reaches the host as an exception.
        log::note(log::Level::Failures, "library-path-not-built");
        // api has not been touched yet, so it keeps what it held.
        return BindResult::PathNotBuilt;
    }
    api.library = platform::loadLibrary(path);
    if (api.library == nullptr) log::note(log::Level::Failures, "library-not-loaded", "path", path);
    // Every name is looked up, even after a missing one.
    for (int i = 0; i < vendor::kEntryCount; ++i) {
        api.entries[i] = platform::findEntry(api.library, vendor::kEntryNames[i]);
        // A failed load is noted once above; the handle test keeps each name from adding its own
        // note.
        if (api.library != nullptr && api.entries[i] == nullptr) {
            log::note(log::Level::Failures, "entry-missing", "entry", vendor::kEntryNames[i]);
        }
    }
    if (api.bound()) {
        log::note(log::Level::Decisions, "library-bound", "path", path);
        return BindResult::Bound;
    }
    // A library missing an entry is not kept loaded.
    unbindVendorLibrary(api);
    return BindResult::NotBound;
}

void unbindVendorLibrary(VendorApi& api) {
    // The null test lets this run after a failed load, or twice in a row.
    if (api.library != nullptr) platform::releaseLibrary(api.library);
    api.library = nullptr;
    api.entries.fill(nullptr);
}

}  // namespace vorn

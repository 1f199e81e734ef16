#include "readers/tracing/real_library.h"

#include <cstring>

#include "platform/tooling.h"
#include "readers/tracing/settings.h"

namespace tracing {

namespace {

// Any object of this library will do to ask where it was loaded from.
const char kAnchor = 0;

std::string folderOf(const std::string& modulePath) {
    const std::size_t slash = modulePath.find_last_of("/\\");
    return slash == std::string::npos ? std::string(".") : modulePath.substr(0, slash);
}

RealLibrary& realLibrary() {
    // Destroyed when this library unloads, which releases the real one.
    static RealLibrary library(realLibraryPath(tracingFolder(), readSettings()));
    return library;
}

}  // namespace

RealLibrary::RealLibrary(const std::string& path) : handle_(platform::loadLibrary(path)) {
    for (int i = 0; i < vendor::kEntryCount; ++i) {
        entries_[i] = platform::findEntry(handle_, vendor::kEntryNames[i]);
    }
}

RealLibrary::~RealLibrary() { platform::releaseLibrary(handle_); }

RealEntry RealLibrary::find(const char* name) const {
    if (handle_ == nullptr) return {nullptr, kLibraryMissingNote};
    for (int i = 0; i < vendor::kEntryCount; ++i) {
        if (std::strcmp(vendor::kEntryNames[i], name) == 0) {
            return {entries_[i], entries_[i] != nullptr ? "" : kEntryMissingNote};
        }
    }
    return {nullptr, kEntryMissingNote};
}

std::string readSettings() {
    return platform::regularFileContent(fileBesideThisLibrary(kSettingsFile)).value_or("");
}

const std::string& tracingFolder() {
    static const std::string folder = folderOf(platform::modulePathOf(&kAnchor));
    return folder;
}

std::string fileBesideThisLibrary(const char* name) {
    return platform::nativePath(tracingFolder() + "\\" + name);
}

RealEntry findRealEntry(const char* name) noexcept {
    try {
        return realLibrary().find(name);
    } catch (...) {
        return {nullptr, kLibraryMissingNote};
    }
}

}  // namespace tracing

// The maker's library behind this one: loaded at the first call, released
// when this library unloads.
#pragma once

#include <array>
#include <string>

#include "platform/platform.h"
#include "vendor/vrn_api.h"

namespace tracing {

// What a call reaches: the real entry, or why there is none.
struct RealEntry {
    platform::Entry entry;  // null: the call cannot be forwarded
    const char* note;       // appended to the trace line when entry is null
};

constexpr const char* kLibraryMissingNote = " [real library missing]";
constexpr const char* kEntryMissingNote = " [real entry missing]";

class RealLibrary {
  public:
    // Loads the library at path ("\"-separated) and looks up all eleven names.
    explicit RealLibrary(const std::string& path);
    ~RealLibrary();
    RealLibrary(const RealLibrary&) = delete;
    RealLibrary& operator=(const RealLibrary&) = delete;

    RealEntry find(const char* name) const;

  private:
    platform::LibraryHandle handle_;
    std::array<platform::Entry, vendor::kEntryCount> entries_{};
};

// The folder that holds this library, as the system reports it.
const std::string& tracingFolder();
// A file of that folder, as a native path for the file streams.
std::string fileBesideThisLibrary(const char* name);

// tracing.ini beside this library; empty when there is none. One that is no
// regular file (a FIFO, a device) reads as missing, without waiting, so the
// defaults apply.
std::string readSettings();

// The one real library of this process, loaded on first use from the path
// that tracing.ini names. Never throws: a library that cannot be set up is
// reported missing and set up again at the next call.
RealEntry findRealEntry(const char* name) noexcept;

}  // namespace tracing

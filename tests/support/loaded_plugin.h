// hardware_VORN loaded the way the host loads it, and the reader its
// registrar handed to the device manager.
#pragma once

#include <string>

#include "host/hardware.h"

namespace vorn_test {

class LoadedPlugin {
  public:
    // Loads the module; the reader is the device it registered.
    explicit LoadedPlugin(const std::string& deviceFolder = "VORN");
    ~LoadedPlugin();
    LoadedPlugin(const LoadedPlugin&) = delete;
    LoadedPlugin& operator=(const LoadedPlugin&) = delete;

    static std::string modulePath();

    bool loaded() const { return device_ != nullptr; }
    // Why the module or its reader is missing; empty when loaded.
    const std::string& error() const { return error_; }
    IHardware& device() const { return *device_; }
    ItfCardReaderIC& ic() const;
    ItfCardReader2nd& reader2nd() const;

    // Releases the module; the reader is gone afterwards.
    void unload();

  private:
    void* handle_ = nullptr;
    IHardware* device_ = nullptr;
    std::string error_;
};

}  // namespace vorn_test

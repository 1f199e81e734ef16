/*
 * Loads the plug-in module and finds its device by comparing the device manager's list before and
 * after the load. On failure error_ is set and device_ stays null, so callers check loaded()
 * before device(), ic() or reader2nd(), which dereference without a test.
 */
#include "loaded_plugin.h"

#include "device_workspace.h"
#include "platform/tooling.h"

namespace vorn_test {

std::string LoadedPlugin::modulePath() {
    return (binDirectory() / platform::sharedLibraryFileName("hardware_VORN")).string();
}

LoadedPlugin::LoadedPlugin(const std::string& deviceFolder) {
    const std::size_t before = CHardwareMgr::Instance()->hardwares().size();
    handle_ = platform::loadLibrary(modulePath());
    if (handle_ == nullptr) {
        error_ = "cannot load " + modulePath();
        return;
    }
    const auto& devices = CHardwareMgr::Instance()->hardwares();
    if (devices.size() != before + 1) {
        // handle_ stays set here, so the destructor still releases the module.
        error_ = "the module registered " + std::to_string(devices.size() - before) + " devices";
        return;
    }
    device_ = devices.back();
    device_->deviceFolder = deviceFolder;
}

LoadedPlugin::~LoadedPlugin() { unload(); }

ItfCardReaderIC& LoadedPlugin::ic() const { return *dynamic_cast<ItfCardReaderIC*>(device_); }

ItfCardReader2nd& LoadedPlugin::reader2nd() const {
    return *dynamic_cast<ItfCardReader2nd*>(device_);
}

void LoadedPlugin::unload() {
    if (handle_ == nullptr) return;
    platform::releaseLibrary(handle_);
    // Clearing handle_ makes a second unload, such as the destructor's, do nothing.
    handle_ = nullptr;
    device_ = nullptr;
}

}  // namespace vorn_test

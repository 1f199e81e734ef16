/*
 * Builds a temporary host directory and loads the plug-in into the process. HostFolder creates the
 * tree, installs the reader library and makes the tree the current directory until its destructor
 * restores the previous one. LoadedPlugin loads the plug-in and adopts the device this adds to the
 * hardware manager's list. Both find their binaries through binDirectory.
 */
#include "benchmarks/host_harness.h"

#include <chrono>
#include <fstream>

#include "platform/platform.h"

namespace fs = std::filesystem;

namespace vorn_bench {

namespace {

constexpr const char* kReaderFile = "ThirdInOne.dll";
constexpr const char* kPluginName = "hardware_VORN";

fs::path uniqueTemporaryFolder() {
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    return fs::temp_directory_path() / ("vorn-bench-" + std::to_string(stamp));
}

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace

fs::path binDirectory() {
    // The function's own address identifies the module holding this code, so the result does not
    // depend on the current directory.
    return fs::path(platform::modulePathOf(reinterpret_cast<const void*>(&binDirectory)))
        .parent_path();
}

HostFolder::HostFolder()
    : root_(uniqueTemporaryFolder()), previousDirectory_(platform::currentDirectory()) {
    // Must precede the copy and the writes below, which do not create missing folders.
    fs::create_directories(deviceDirectory());
    fs::create_directories(root_ / "img");
    fs::copy_file(binDirectory() / "simulated" / kReaderFile, deviceDirectory() / kReaderFile);
    writeConfig("");
    writeScenario("");
    platform::changeDirectory(root_.string());
}

HostFolder::~HostFolder() {
    // Leaves the tree before deleting it, since Windows refuses to remove a current directory.
    platform::changeDirectory(previousDirectory_);
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

fs::path HostFolder::deviceDirectory() const { return root_ / "hardware" / kDeviceFolder; }

void HostFolder::writeScenario(const std::string& text) const {
    writeText(deviceDirectory() / "scenario.txt", text);
}

void HostFolder::writeConfig(const std::string& text) const {
    writeText(deviceDirectory() / "config.ini", text);
}

void HostFolder::clearTrace() const {
    std::error_code ignored;
    fs::remove(deviceDirectory() / "trace.log", ignored);
}

LoadedPlugin::LoadedPlugin() {
    // A reference, so the size check after loading sees the new entry.
    const auto& devices = CHardwareMgr::Instance()->hardwares();
    const std::size_t before = devices.size();
    const fs::path module = binDirectory() / platform::sharedLibraryFileName(kPluginName);
    handle_ = platform::loadLibrary(module.string());
    // Exactly one device must be added, for example 0 before and 1 after; otherwise device_ is not
    // assigned here, yet a loaded library is still released by the destructor.
    if (handle_ == nullptr || devices.size() != before + 1) return;
    device_ = devices.back();
    device_->deviceFolder = HostFolder::kDeviceFolder;
}

LoadedPlugin::~LoadedPlugin() {
    if (handle_ != nullptr) platform::releaseLibrary(handle_);
}

ItfCardReaderIC& LoadedPlugin::ic() const { return *dynamic_cast<ItfCardReaderIC*>(device_); }

ItfCardReader2nd& LoadedPlugin::reader2nd() const {
    return *dynamic_cast<ItfCardReader2nd*>(device_);
}

}  // namespace vorn_bench

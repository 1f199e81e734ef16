#include "device_workspace.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>

#include "hardware_vorn/connection/vendor_api.h"
#include "platform/tooling.h"
#include "readers/trace_line/trace_line.h"
#include "readers/trace_line/trace_record.h"

namespace fs = std::filesystem;

namespace vorn_test {

namespace {
// The file name our reader libraries are built under (readers/).
constexpr const char* kBuiltReaderFile = "ThirdInOne.dll";
constexpr const char* kScenarioFile = "scenario.txt";
constexpr const char* kTraceFile = "trace.log";
constexpr const char* kConfigFile = "config.ini";

// Only makes up a name; the constructor creates the folder. The counter separates two calls that
// read the same clock value.
fs::path uniqueTemporaryFolder() {
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    return fs::temp_directory_path() /
           ("vorn-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
}
}  // namespace

// The function's own address serves to find the module it is linked into.
fs::path binDirectory() {
    return fs::path(platform::modulePathOf(reinterpret_cast<const void*>(&binDirectory)))
        .parent_path();
}

std::string systemPath(const fs::path& path) { return platform::utf8ToSystem(path.u8string()); }

// Creates missing parent folders first, so a test can write into a folder that does not exist yet.
void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The members are initialised in the order they are declared, so removed_ copies root_ before
// rootName is appended below. With a rootName the host folder is one level down, yet the
// destructor still deletes the outer temporary folder.
DeviceWorkspace::DeviceWorkspace(std::string folder, const std::string& rootName)
    : folder_(std::move(folder)),
      root_(uniqueTemporaryFolder()),
      removed_(root_),
      previousDirectory_(platform::currentDirectory()) {
    if (!rootName.empty()) root_ /= fs::u8path(rootName);
    fs::create_directories(deviceDirectory());
    fs::create_directories(imgDirectory());
    platform::changeDirectory(systemPath(root_));
}

// Whatever is already at root is deleted first, so the caller must pass a folder it can lose.
// removed_ stays empty here and is not used, since keepRoot_ ends the destructor early.
DeviceWorkspace::DeviceWorkspace(std::string folder, fs::path root)
    : folder_(std::move(folder)),
      root_(std::move(root)),
      previousDirectory_(platform::currentDirectory()),
      keepRoot_(true) {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
    fs::create_directories(deviceDirectory());
    fs::create_directories(imgDirectory());
    platform::changeDirectory(systemPath(root_));
}

// Leaves the folder before deleting it, because Windows refuses to remove the current folder of a
// process.
DeviceWorkspace::~DeviceWorkspace() {
    platform::changeDirectory(previousDirectory_);
    if (keepRoot_) return;
    std::error_code ignored;
    fs::remove_all(removed_, ignored);
}

fs::path DeviceWorkspace::deviceDirectory() const { return root_ / "hardware" / folder_; }

// The built file is copied under the name the plug-in loads, kVendorLibraryName. Overwriting lets
// a test exchange one variant for another in the same workspace.
void DeviceWorkspace::installReader(const std::string& variant) {
    fs::path source = binDirectory() / "simulated";
    if (!variant.empty()) source /= variant;
    fs::copy_file(source / kBuiltReaderFile, deviceDirectory() / vorn::kVendorLibraryName,
                  fs::copy_options::overwrite_existing);
}

void DeviceWorkspace::removeReader() { fs::remove(deviceDirectory() / vorn::kVendorLibraryName); }

void DeviceWorkspace::writeScenario(const std::string& text) {
    writeFile(deviceDirectory() / kScenarioFile, text);
}

void DeviceWorkspace::writeConfig(const std::string& text) {
    writeFile(deviceDirectory() / kConfigFile, text);
}

std::vector<std::string> readTraceLines(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A replayable trace's lines of a call's time and buffers follow
        // the call's own line, indented.
        if (!line.empty() && line.rfind(simulated::kFollowOnIndent, 0) != 0) lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> DeviceWorkspace::trace() const {
    return readTraceLines(deviceDirectory() / kTraceFile);
}

std::vector<std::string> DeviceWorkspace::overlappingCalls() const {
    std::vector<std::string> overlapping;
    for (const std::string& line : trace()) {
        if (line.find(simulated::kOverlapMark) != std::string::npos) overlapping.push_back(line);
    }
    return overlapping;
}

// Removing a trace that does not exist is no error, so this may come before the first call.
void DeviceWorkspace::clearTrace() { fs::remove(deviceDirectory() / kTraceFile); }

// On POSIX a backslash is an ordinary character in a name, so it is turned into a slash first:
// "img\a.jpg" becomes img/a.jpg under root_. The path must be relative, since joining an absolute
// one would discard root_.
fs::path DeviceWorkspace::resolve(const std::string& hostPath) const {
    std::string generic = hostPath;
    for (char& c : generic) {
        if (c == '\\') c = '/';
    }
    return root_ / fs::path(generic);
}

}  // namespace vorn_test

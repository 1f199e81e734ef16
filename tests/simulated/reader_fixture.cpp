/*
 * Gives each test its own copy of a built reader library in a fresh temporary folder, loads it
 * from there and binds its entries by name. Constructing a DeviceFolder only creates the folder
 * and copies the library; load() must succeed before the entries can be called. Test and reader
 * then talk through files in that folder: the test writes scenario.txt, and the reader adds its
 * calls to trace.log, which trace() reads back. The library handle and the bound entries are set
 * and cleared together, and the destructor unloads before it deletes the folder.
 */
#include "reader_fixture.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace sim_test {

namespace {

// Only the address is used: it lies in the module this code is linked into, which lets
// binDirectory() ask for that module's path.
const char kAnchor = 0;

// The random number and the clock keep separate processes apart, and the counter gives every
// attempt within this process a new name.
fs::path makeUniqueFolder() {
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    fs::path base = fs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::ostringstream name;
        name << "vorn-simreader-" << std::hex << random() << '-' << stamp << '-' << counter++;
        fs::path candidate = base / name.str();
        std::error_code error;
        // create_directory() answers false when the folder already exists, so a folder is accepted
        // only if this call made it. canonical() then resolves symbolic links in the temporary
        // path, so that path() is the real location.
        if (fs::create_directory(candidate, error)) return fs::canonical(candidate);
    }
    throw std::runtime_error("cannot create a device folder under " + base.string());
}

// The compiler cannot check that Function matches the named entry, so each pair in load() must be
// kept right by hand. A null address stays null after the cast.
template <typename Function>
Function bind(platform::LibraryHandle library, const char* name) {
    return reinterpret_cast<Function>(platform::findEntry(library, name));
}

}  // namespace

fs::path binDirectory() { return fs::path(platform::modulePathOf(&kAnchor)).parent_path(); }

fs::path builtReader(const std::string& variant) {
    fs::path folder = binDirectory() / "simulated";
    if (!variant.empty()) folder /= variant;
    return folder / "ThirdInOne.dll";
}

// A file that cannot be opened reads as empty, so trace() gives an empty list before the first
// call is traced.
std::string readFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Binary mode keeps CRLF, zero bytes and a byte-order mark exactly as the test spelled them.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

DeviceFolder::DeviceFolder(const std::string& variant) : path_(makeUniqueFolder()) {
    fs::copy_file(builtReader(variant), libraryPath());
}

// The library must be released first, because Windows does not delete a loaded one. Passing an
// error code keeps a failed removal from throwing out of the destructor.
DeviceFolder::~DeviceFolder() {
    unload();
    std::error_code error;
    fs::remove_all(path_, error);
}

std::string DeviceFolder::nativeFile(const std::string& name) const {
    return (path_ / name).make_preferred().string();
}

void DeviceFolder::writeScenario(const std::string& text) {
    writeFile(path_ / "scenario.txt", text);
}

void DeviceFolder::removeScenario() { fs::remove(path_ / "scenario.txt"); }

// Only the line feed is stripped, so a stray carriage return would stay in the line and fail an
// exact comparison.
std::vector<std::string> DeviceFolder::trace() const {
    std::istringstream text(readFile(path_ / "trace.log"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

void DeviceFolder::clearTrace() { fs::remove(path_ / "trace.log"); }

// Releases any earlier instance first, so a second call gives a newly loaded library. True means
// only that the library loaded: an entry it lacks is left null, which the variant tests rely on.
bool DeviceFolder::load() {
    unload();
    library_ = platform::loadLibrary(libraryPath().make_preferred().string());
    if (library_ == nullptr) return false;
    entries_.init = bind<VRN_Init_t>(library_, "VRN_Init");
    entries_.close = bind<VRN_Close_t>(library_, "VRN_Close");
    entries_.beep2 = bind<VRN_Beep2_t>(library_, "VRN_Beep2");
    entries_.led = bind<VRN_Led_t>(library_, "VRN_Led");
    entries_.loadKey = bind<VRN_LoadKey_t>(library_, "VRN_LoadKey");
    entries_.lookupCard = bind<VRN_LookupCard_t>(library_, "VRN_LookupCard");
    entries_.authenticate = bind<VRN_Authenticate_t>(library_, "VRN_Authenticate");
    entries_.readMefire = bind<VRN_ReadMefire_t>(library_, "VRN_ReadMefire");
    entries_.writeMefire = bind<VRN_WriteMefire_t>(library_, "VRN_WriteMefire");
    entries_.halt = bind<VRN_GT_Halt_t>(library_, "VRN_GT_Halt");
    entries_.reset = bind<VRN_GT_Reset_t>(library_, "VRN_GT_Reset");
    return true;
}

// May be called repeatedly. The entries are reset because they would otherwise point into a
// library that is gone.
void DeviceFolder::unload() {
    if (library_ == nullptr) return;
    platform::releaseLibrary(library_);
    library_ = nullptr;
    entries_ = Entries{};
}

// Writes the high half of each byte, then the low half, with a blank between bytes: 0x0A, 0xFF
// becomes "0a ff". A count of zero gives an empty string.
std::string hex(const std::uint8_t* data, std::size_t count) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) out += ' ';
        out += kDigits[data[i] >> 4];
        out += kDigits[data[i] & 0x0F];
    }
    return out;
}

std::string hex(const std::string& bytes) {
    return hex(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace sim_test

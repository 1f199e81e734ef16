// The version resource of each shipped module, read back from the built file
// the way Windows' file properties read it.
#include <gtest/gtest.h>
#include <windows.h>

#include <cctype>
#include <string>
#include <vector>

#include "vorn_version.h"

namespace {

struct ModuleCase {
    const char* file;  // relative to this program's folder
    const char* originalName;
    bool isProgram;
};

// Each row becomes one test. The originalName also makes the test's name, so it has to differ from
// row to row even after its punctuation is replaced.
const ModuleCase kModules[] = {
    {"hardware_VORN.dll", "hardware_VORN.dll", false},
    {"tracing\\ThirdInOne.dll", "ThirdInOne.dll", false},
    {"vorn-host.exe", "vorn-host.exe", true},
};

// Strings are looked up in this one language and code page block; a string stored only under
// another block reads as empty.
constexpr const char* kStringTable = "\\StringFileInfo\\040904b0\\";
constexpr const char* kProductName = "hardware_VORN";

std::string programFolder() {
    char path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string self(path, length);
    // The last backslash is kept so that a file name can be appended directly: "C:\out\tests.exe"
    // gives "C:\out\".
    return self.substr(0, self.find_last_of('\\') + 1);
}

// Holds a copy of one file's version resource. Both queries look inside data_, so a test asks
// present() first, and the pointer from fixed() is valid only as long as this object.
class VersionResource {
  public:
    explicit VersionResource(const std::string& path) {
        DWORD ignored = 0;
        const DWORD size = ::GetFileVersionInfoSizeA(path.c_str(), &ignored);
        if (size == 0) return;
        data_.resize(size);
        // After a failed read the zero-filled buffer is dropped, or present() would report a
        // resource that was never read.
        if (!::GetFileVersionInfoA(path.c_str(), 0, size, data_.data())) data_.clear();
    }

    bool present() const { return !data_.empty(); }

    // Gives an empty string both for a missing entry and for one of length 0, which also keeps
    // length - 1 from wrapping around.
    std::string text(const char* name) const {
        void* value = nullptr;
        UINT length = 0;
        const std::string query = std::string(kStringTable) + name;
        if (!::VerQueryValueA(data_.data(), query.c_str(), &value, &length) || length == 0) {
            return {};
        }
        // The length counts the terminating zero.
        return std::string(static_cast<const char*>(value), length - 1);
    }

    const VS_FIXEDFILEINFO* fixed() const {
        void* value = nullptr;
        UINT length = 0;
        if (!::VerQueryValueA(data_.data(), "\\", &value, &length)) return nullptr;
        return length >= sizeof(VS_FIXEDFILEINFO) ? static_cast<VS_FIXEDFILEINFO*>(value) : nullptr;
    }

  private:
    std::vector<char> data_;
};

class ModuleVersion : public ::testing::TestWithParam<ModuleCase> {};

TEST_P(ModuleVersion, CarriesTheProjectVersion) {
    const ModuleCase& module = GetParam();
    const VersionResource resource(programFolder() + module.file);
    ASSERT_TRUE(resource.present()) << module.file << " has no version resource";

    EXPECT_EQ(resource.text("FileVersion"), VORN_VERSION_STRING);
    EXPECT_EQ(resource.text("ProductVersion"), VORN_VERSION_STRING);
    EXPECT_EQ(resource.text("ProductName"), kProductName);
    EXPECT_EQ(resource.text("OriginalFilename"), module.originalName);
    EXPECT_FALSE(resource.text("FileDescription").empty());

    const VS_FIXEDFILEINFO* fixed = resource.fixed();
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // MAKELONG takes the low word first, so the minor version comes before the major: version 1.2
    // gives 0x00010002.
    EXPECT_EQ(fixed->dwFileVersionMS,
              static_cast<DWORD>(MAKELONG(VORN_VERSION_MINOR, VORN_VERSION_MAJOR)));
    // The patch number is the high word; the low word, a fourth number, is not checked.
    EXPECT_EQ(HIWORD(fixed->dwFileVersionLS), VORN_VERSION_PATCH);
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(module.isProgram ? VFT_APP : VFT_DLL));
}

INSTANTIATE_TEST_SUITE_P(ShippedModules, ModuleVersion, ::testing::ValuesIn(kModules),
                         [](const auto& info) {
                             std::string name = info.param.originalName;
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter's name, so "vorn-host.exe" becomes "vorn_host_exe".
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

}  // namespace

// A temporary host folder: hardware\<folder>\ with the simulated reader, its
// scenario and the device configuration file. It is the current folder
// while it lives, because the plug-in loads the reader by a relative path.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vorn_test {

// The folder that holds the test executable and every built module.
std::filesystem::path binDirectory();
// A path as the system's narrow calls take it (UTF-8 on POSIX, the ANSI
// code page on Windows), e.g. for --root or the current folder.
std::string systemPath(const std::filesystem::path& path);

class DeviceWorkspace {
  public:
    // rootName, UTF-8, names the host folder inside the temporary one, e.g.
    // a Chinese name as sites have; empty: the temporary folder itself.
    explicit DeviceWorkspace(std::string folder = "VORN", const std::string& rootName = "");
    // A host folder at root, which stays when the workspace ends, for a
    // check that runs after the process.
    DeviceWorkspace(std::string folder, std::filesystem::path root);
    ~DeviceWorkspace();
    DeviceWorkspace(const DeviceWorkspace&) = delete;
    DeviceWorkspace& operator=(const DeviceWorkspace&) = delete;

    const std::string& folder() const { return folder_; }
    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path deviceDirectory() const;

    // Copies the simulated reader in; variant names a build that lacks one
    // entry, e.g. "without_VRN_Beep2".
    void installReader(const std::string& variant = "");
    void removeReader();
    void writeScenario(const std::string& text);
    void writeConfig(const std::string& text);

    // The simulated reader's trace, one call a line.
    std::vector<std::string> trace() const;
    // The lines of calls that began while another call was inside the
    // simulated reader; none while the plug-in keeps its calls apart.
    std::vector<std::string> overlappingCalls() const;
    void clearTrace();

    std::filesystem::path imgDirectory() const { return root_ / "img"; }
    // The file a relative host path names, "\" separators allowed.
    std::filesystem::path resolve(const std::string& hostPath) const;

  private:
    std::string folder_;
    std::filesystem::path root_;
    std::filesystem::path removed_;  // the temporary folder around root_
    std::string previousDirectory_;
    bool keepRoot_ = false;
};

void writeFile(const std::filesystem::path& path, const std::string& text);
// The lines of a reader's trace file, one call each (without the lines of
// its time and buffers); none when it is missing.
std::vector<std::string> readTraceLines(const std::filesystem::path& path);
std::string readFile(const std::filesystem::path& path);

}  // namespace vorn_test

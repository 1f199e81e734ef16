// A file held open by another program, as a live tail holds a log: reading
// and writing shared, deletion (and so renaming) not, where the system lets
// an opener refuse it (Windows). On POSIX nothing refuses a rename, so the
// file is only held.
#pragma once

#include <filesystem>

namespace vorn_test {

class HeldOpenFile {
  public:
    explicit HeldOpenFile(const std::filesystem::path& path);
    ~HeldOpenFile();
    HeldOpenFile(const HeldOpenFile&) = delete;
    HeldOpenFile& operator=(const HeldOpenFile&) = delete;

    bool held() const { return handle_ != nullptr; }

  private:
    void* handle_ = nullptr;
};

}  // namespace vorn_test

/*
 * Holds a file open while the object lives; without FILE_SHARE_DELETE, others may read and write
 * it but not delete or rename it.
 */
#include <windows.h>

#include "held_open_file.h"

namespace vorn_test {

HeldOpenFile::HeldOpenFile(const std::filesystem::path& path) {
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // CreateFileW signals failure with INVALID_HANDLE_VALUE, not null.
    if (file != INVALID_HANDLE_VALUE) handle_ = file;
}

HeldOpenFile::~HeldOpenFile() {
    if (handle_ != nullptr) ::CloseHandle(static_cast<HANDLE>(handle_));
}

}  // namespace vorn_test

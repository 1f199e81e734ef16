/*
 * Keeps a file open for reading through stdio for as long as the object lives.
 */
#include <cstdio>

#include "held_open_file.h"

namespace vorn_test {

HeldOpenFile::HeldOpenFile(const std::filesystem::path& path)
    : handle_(std::fopen(path.c_str(), "rb")) {}

HeldOpenFile::~HeldOpenFile() {
    if (handle_ != nullptr) std::fclose(static_cast<std::FILE*>(handle_));
}

}  // namespace vorn_test

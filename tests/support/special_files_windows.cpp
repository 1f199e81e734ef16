// Windows has no FIFO, socket or terminal to put at a file's path
// (special_files.h).
#include "special_files.h"

namespace vorn_test {

struct SpecialFile::Held {};

std::vector<SpecialFileKind> specialFileKinds() { return {}; }

const char* specialFileName(SpecialFileKind) { return "?"; }

SpecialFile::SpecialFile(SpecialFileKind, const std::filesystem::path&, const std::string&)
    : held_(std::make_unique<Held>()) {}

SpecialFile::~SpecialFile() = default;

}  // namespace vorn_test

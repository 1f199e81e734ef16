// Windows has no FIFO, socket or terminal to put at a file's path
// (non_regular_files.h).
#include "non_regular_files.h"

namespace vorn_test {

struct NonRegularFile::Held {};

std::vector<NonRegularFileKind> nonRegularFileKinds() { return {}; }

const char* nonRegularFileName(NonRegularFileKind) { return "?"; }

NonRegularFile::NonRegularFile(NonRegularFileKind, const std::filesystem::path&, const std::string&)
    : held_(std::make_unique<Held>()) {}

NonRegularFile::~NonRegularFile() = default;

void forEachNonRegularFile(const std::filesystem::path&, const std::string&,
                           const std::function<void()>&) {}

}  // namespace vorn_test

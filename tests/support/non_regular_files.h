// Files that are not regular files, put where a test expects a file: a FIFO
// that no one writes to, a socket, and a terminal (a character device) with
// bytes waiting to be read. A reader that opened one of them the ordinary way
// would wait for good, or read what is no file. They exist on POSIX only;
// elsewhere nonRegularFileKinds() is empty.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vorn_test {

enum class NonRegularFileKind { Fifo, Socket, Terminal };

std::vector<NonRegularFileKind> nonRegularFileKinds();
// A name for test output and file names: "Fifo", "Socket", "Terminal".
const char* nonRegularFileName(NonRegularFileKind kind);

// Made at path (replacing nothing: the path must be free) and removed when
// the object ends. A terminal is a link at path to a pseudo-terminal whose
// reading side holds waiting.
class NonRegularFile {
  public:
    NonRegularFile(NonRegularFileKind kind, const std::filesystem::path& path,
                   const std::string& waiting = "BM\n");
    ~NonRegularFile();
    NonRegularFile(const NonRegularFile&) = delete;
    NonRegularFile& operator=(const NonRegularFile&) = delete;

  private:
    struct Held;
    std::unique_ptr<Held> held_;
};

// Makes each kind in turn at path holding contents and runs check while it
// is there, the kind named in any failure; does nothing where there are none.
void forEachNonRegularFile(const std::filesystem::path& path, const std::string& contents,
                           const std::function<void()>& check);

}  // namespace vorn_test

// FIFO, socket and pseudo-terminal for the tests (non_regular_files.h).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

#include "non_regular_files.h"

namespace vorn_test {

struct NonRegularFile::Held {
    std::filesystem::path path;
    // Stays -1 for a FIFO, which needs no open descriptor to exist.
    int descriptor = -1;  // the socket, or the terminal's writing side
};

namespace {

[[noreturn]] void fail(const char* what) {
    throw std::runtime_error(std::string("cannot make ") + what + ": " + std::strerror(errno));
}

// Binding is what creates the entry at path. Nothing listens on the socket, and closing it leaves
// the entry behind, so the destructor removes that separately.
int boundSocket(const std::filesystem::path& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) fail("a socket");
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = path.string();
    // The name needs room for its ending zero: where sun_path has 108 bytes, as on Linux, 107
    // characters fit and 108 do not.
    if (name.size() >= sizeof address.sun_path) fail("a socket with so long a path");
    std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        fail("a socket");
    }
    return fd;
}

// The writing side of a new pseudo-terminal; its reading side gets waiting,
// and path becomes a link to it.
int terminalWith(const std::filesystem::path& path, const std::string& waiting) {
    // O_NOCTTY keeps the new terminal from becoming the test process's controlling terminal.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    // The reading side cannot be opened until grantpt and unlockpt have succeeded on the master.
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) fail("a terminal");
    const char* reading = ptsname(master);
    if (reading == nullptr || symlink(reading, path.c_str()) != 0) fail("a link to a terminal");
    // What is written to the master becomes input on the reading side. In a terminal's default
    // line mode a read returns only once a newline has arrived, such as the one ending the default
    // "BM\n".
    if (write(master, waiting.data(), waiting.size()) != static_cast<ssize_t>(waiting.size())) {
        fail("a terminal with bytes waiting");
    }
    return master;
}

}  // namespace

std::vector<NonRegularFileKind> nonRegularFileKinds() {
    return {NonRegularFileKind::Fifo, NonRegularFileKind::Socket, NonRegularFileKind::Terminal};
}

const char* nonRegularFileName(NonRegularFileKind kind) {
    switch (kind) {
        case NonRegularFileKind::Fifo:
            return "Fifo";
        case NonRegularFileKind::Socket:
            return "Socket";
        case NonRegularFileKind::Terminal:
            return "Terminal";
    }
    return "?";
}

NonRegularFile::NonRegularFile(NonRegularFileKind kind, const std::filesystem::path& path,
                               const std::string& waiting)
    : held_(std::make_unique<Held>()) {
    held_->path = path;
    switch (kind) {
        case NonRegularFileKind::Fifo:
            // mkfifo fails if path is taken. The throw leaves the constructor, so the destructor
            // does not run and what stood there is kept.
            if (mkfifo(path.c_str(), 0600) != 0) fail("a FIFO");
            break;
        case NonRegularFileKind::Socket:
            held_->descriptor = boundSocket(path);
            break;
        case NonRegularFileKind::Terminal:
            held_->descriptor = terminalWith(path, waiting);
            break;
    }
}

NonRegularFile::~NonRegularFile() {
    if (held_->descriptor >= 0) close(held_->descriptor);
    std::error_code ignored;
    // Removes the terminal's link itself, not the device it points to. The error_code overload
    // keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove(held_->path, ignored);
}

void forEachNonRegularFile(const std::filesystem::path& path, const std::string& contents,
                           const std::function<void()>& check) {
    for (NonRegularFileKind kind : nonRegularFileKinds()) {
        SCOPED_TRACE(nonRegularFileName(kind));
        // Ends with each turn of the loop, also when check throws, so path is free again for the
        // next kind.
        const NonRegularFile file(kind, path, contents);
        check();
    }
}

}  // namespace vorn_test

// POSIX: readdir and stat, open with O_EXCL, fsync, rename.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/site_files.h"

namespace platform {

namespace {

// Lists folders and creates, replaces and removes files through direct system calls, with no state
// kept between calls. New bytes are flushed before the folder that names them: writeNewFile syncs
// the file and then, like replaceFile after its rename, hands the path to syncFolder. Failures
// come back as nullopt or false, and the two calls that take a reason fill it from errno.
std::string errorText(int error) { return std::strerror(error); }

// The folder that holds path, for the fsync that makes a rename last.
std::string folderOf(const std::string& path) {
    // "/a/b" gives "/a", "/b" gives "/" and a bare "b" gives ".", the current folder.
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void syncFolder(const std::string& path) {
    const int folder = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (folder < 0) return;
    ::fsync(folder);
    ::close(folder);
}

}  // namespace

std::optional<std::vector<FolderEntry>> listFolder(const std::string& path) {
    DIR* folder = ::opendir(path.c_str());
    if (folder == nullptr) return std::nullopt;
    std::vector<FolderEntry> entries;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        FolderEntry found;
        found.name = name;
        struct stat status {};
        // lstat: a link is listed as itself, never followed out of the folder.
        if (::lstat((path + "/" + name).c_str(), &status) == 0) {
            found.folder = S_ISDIR(status.st_mode);
            found.size = found.folder ? 0 : static_cast<std::uint64_t>(status.st_size);
            found.modified = static_cast<std::int64_t>(status.st_mtime);
        }
        // An entry whose lstat failed, say because it was just removed, is still listed, as a
        // non-folder with size and time 0.
        entries.push_back(found);
    }
    ::closedir(folder);
    // readdir promises no order, so the sort by name is done here.
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return entries;
}

bool writeNewFile(const std::string& path, const std::string& bytes, std::string& reason) {
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (file < 0) {
        reason = errorText(errno);
        return false;
    }
    std::size_t done = 0;
    // Keeps the first failure, since the later close and unlink may change errno.
    int error = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than it was given; done marks where the next round goes on.
        const ssize_t written = ::write(file, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // A write that returns 0 sets no errno, so a full disk is reported in its place.
            error = written < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<std::size_t>(written);
    }
    if (error == 0 && ::fsync(file) != 0) error = errno;
    if (::close(file) != 0 && error == 0) error = errno;
    if (error != 0) {
        ::unlink(path.c_str());
        reason = errorText(error);
        return false;
    }
    syncFolder(path);
    return true;
}

bool replaceFile(const std::string& source, const std::string& target, std::string& reason) {
    if (::rename(source.c_str(), target.c_str()) != 0) {
        reason = errorText(errno);
        return false;
    }
    syncFolder(target);
    return true;
}

bool removeFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

// rename replaces a read-only file, and an open one: only a folder stays.
Replacing replacing(const std::string& path) {
    struct stat info;
    if (::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return Replacing::Folder;
    return Replacing::Possible;
}

Target targetAt(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return Target::Missing;
    if (S_ISREG(info.st_mode)) return Target::File;
    if (S_ISLNK(info.st_mode)) return Target::Link;
    if (S_ISDIR(info.st_mode)) return Target::Folder;
    if (S_ISFIFO(info.st_mode)) return Target::Pipe;
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return Target::Device;
    return Target::Other;
}

}  // namespace platform

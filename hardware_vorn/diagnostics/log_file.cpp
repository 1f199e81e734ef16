#include "hardware_vorn/diagnostics/log_file.h"

#include <optional>

#include "hardware_vorn/diagnostics/log_line.h"
#include "hardware_vorn/diagnostics/plugin_log.h"

namespace vorn::log::detail {

void LogFile::open(const std::string& deviceFolderPath) {
    close();
    const std::string folder = deviceFolderPath + "\\";
    path_ = platform::absolutePath(folder + kFileName);
    previousPath_ = platform::absolutePath(folder + kPreviousFileName);
    // Lines that an earlier start lost and could not tell of stay
    // counted: this start's first line that fits tells of them.
    // A folder that cannot be written, or a link or anything but a
    // regular file under the name, leaves the log without a file.
    file_ = platform::openForAppend(path_, false);
    size_ = file_ == platform::kNoFile ? 0 : platform::fileSize(file_);
}

void LogFile::close() {
    platform::closeFile(file_);
    file_ = platform::kNoFile;
}

void LogFile::write(const std::string& line) {
    if (file_ == platform::kNoFile) return;
    // After lines that did not fit, the gap is told first.
    if (linesLost_ > 0) {
        if (!append(detail::formatLine(Level::Failures, "log-lines-lost", {"count", linesLost_}))) {
            ++linesLost_;
            return;
        }
        linesLost_ = 0;
    }
    if (!append(line)) ++linesLost_;
}

// A line that does not fit (a full volume) is left out whole, so the
// file keeps ending in a whole line.
bool LogFile::append(const std::string& line) {
    if (size_ > 0 && size_ + line.size() > kFileCap) startNewFile();
    if (file_ == platform::kNoFile || !platform::appendToFile(file_, line)) return false;
    size_ += line.size();
    return true;
}

// The full file becomes the previous one. Another program may hold it
// open so that it cannot be renamed (on Windows, without sharing its
// deletion); then its lines are copied into the previous file and it is
// emptied in place. Only when that fails too is it emptied with its
// lines lost, so the log never grows past its cap.
void LogFile::startNewFile() {
    close();
    if (platform::moveFile(path_, previousPath_, true)) {
        file_ = platform::openForAppend(path_, false);
        size_ = file_ == platform::kNoFile ? 0 : platform::fileSize(file_);
        return;
    }
    const bool copied = copyToPrevious();
    file_ = platform::openForAppend(path_, true);
    size_ = 0;
    if (file_ == platform::kNoFile) return;
    // Why the older lines are in the previous file by a copy, or gone.
    const std::string why =
        detail::formatLine(Level::Failures, copied ? "log-copied-aside" : "log-emptied",
                           {"reason", copied ? "cannot rename" : "cannot keep"});
    if (platform::appendToFile(file_, why)) size_ = why.size();
}

bool LogFile::copyToPrevious() {
    try {
        const std::optional<std::string> lines =
            platform::regularFilePrefix(path_, kFileCap, platform::Links::Refuse);
        if (!lines) return false;
        const platform::FileHandle previous = platform::openForAppend(previousPath_, true);
        if (previous == platform::kNoFile) return false;
        const bool whole = platform::appendToFile(previous, *lines);
        platform::closeFile(previous);
        return whole;
    } catch (...) {
        return false;  // no memory for the copy
    }
}

}  // namespace vorn::log::detail

// The log's file and the previous one beside it, kept under their cap.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace vorn::log::detail {

// The file; touched only by the thread that writes, under LogState::writing.
class LogFile {
  public:
    ~LogFile() { close(); }
    // Opens vorn.log in the device folder for appending; no file when it
    // cannot be.
    void open(const std::string& deviceFolderPath);
    void close();
    // The line whole, or counted as lost and told of once one fits again.
    void write(const std::string& line);

  private:
    bool append(const std::string& line);
    void startNewFile();
    bool copyToPrevious();

    std::string path_;
    std::string previousPath_;
    platform::FileHandle file_ = platform::kNoFile;
    std::uint64_t size_ = 0;
    unsigned long linesLost_ = 0;
};

}  // namespace vorn::log::detail

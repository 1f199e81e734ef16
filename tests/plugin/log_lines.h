// The plug-in's log file as the tests read it: each line taken apart into
// its time, thread, level and kind, or refused when it is not whole.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vorn_test {

struct LogLine {
    std::string time;  // "YYYY-MM-DD HH:MM:SS.mmm"
    unsigned long thread;
    int level;
    std::string kind;
    std::string pairs;  // " name=value ..." as written
};

// One line without its "\n"; nullopt unless it is whole: time, [T<thread>],
// L<level>, kind, then name=value pairs with quoted or numeric values, and
// "\r" at the end.
std::optional<LogLine> parseLogLine(const std::string& line);

// The file's text split at "\n"; the last piece is "" when the file ends in
// a line end.
std::vector<std::string> rawLogLines(const std::filesystem::path& file);

// The file's lines, each parsed; a line that is not whole fails the test.
std::vector<LogLine> logLines(const std::filesystem::path& file);

}  // namespace vorn_test

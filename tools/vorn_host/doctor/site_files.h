// What the checks ask of the site's files: what a path is, paths taken
// apart and put together, a file's bytes, a folder's write access.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorn_host {

// What is at path, for a line that says why it is not what it should be:
// "a folder", "a file", "a FIFO (named pipe)", "a device or socket"; empty
// when nothing is there. Never opens the path, so a FIFO cannot block.
std::string shapeOf(const std::string& path);
bool isRegularFile(const std::string& path);
// One whole sentence for each thing that may stand where a file or folder
// belongs: Chinese word order differs, so no sentence takes the thing's name
// as a value. {1} is the path; values follow as {2}, ...
struct ShapeSentences {
    const char* file;
    const char* folder;
    const char* fifo;
    const char* device;
};
// The sentence for what is at path (which exists).
std::string shapeSentence(const std::string& path, const ShapeSentences& sentences,
                          std::vector<std::string> values);
// A path of the system as a line shows it: UTF-8.
std::string shown(const std::string& systemPath);

// Paths in this platform's form, taken apart by the characters of the
// system's code page and put together by the platform's join, so that code
// page 936 names pass through unchanged.
std::string folderOfPath(const std::string& path);  // empty when it names no folder
std::string fileNameOf(const std::string& path);
std::string inFolder(const std::string& folder, const std::string& name);

// The file checks take system paths through the platform's narrow calls,
// which read them as the system does (std::filesystem reads narrow names as
// UTF-8 on Windows), and never wait on a FIFO.
std::optional<std::string> readWholeFile(const std::string& path);
// Its first bytes, enough for its module header; empty when unreadable.
std::string fileHeader(const std::string& path);
std::optional<std::uint64_t> fileSize(const std::string& path);
// Tried by writing a file there, opened as the plug-in opens its log, and
// removing it again.
bool folderIsWritable(const std::string& folder);

}  // namespace vorn_host

#include "tools/vorn_host/doctor/site_files.h"

#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/platform.h"
#include "platform/tooling.h"
#include "tools/vorn_host/module_file/module_kind.h"
#include "tools/vorn_host/translations/translation.h"

namespace vorn_host {

namespace {

// The name must be one that no site file uses: the write test truncates a file of this name and
// then deletes it.
constexpr const char* kWriteProbe = "vorn-doctor.tmp";
// Both separators: Windows takes "/" as well as "\".
constexpr const char* kSeparators = "/\\";

// The platform's split walks the path by characters of the system's code
// page, where a trail byte may be "\"; it gives a name in the root folder
// ("/x") no folder at all.
bool startsWithSeparator(const std::string& path) {
    // The empty test is needed: path[0] of an empty string is the null character, and strchr finds
    // that at the end of the separators.
    return !path.empty() && std::strchr(kSeparators, path[0]) != nullptr;
}

}  // namespace

std::string shapeOf(const std::string& path) {
    switch (platform::pathKind(path)) {
        case platform::PathKind::Missing:
            return "";
        case platform::PathKind::File:
            return tr("a file");
        case platform::PathKind::Folder:
            return tr("a folder");
        case platform::PathKind::Fifo:
            return tr("a FIFO (named pipe)");
        case platform::PathKind::Other:
            break;
    }
    // Reached for Other, which leaves the switch by its break.
    return tr("a device or socket");
}

bool isRegularFile(const std::string& path) { return platform::fileExists(path); }

std::string shapeSentence(const std::string& path, const ShapeSentences& sentences,
                          std::vector<std::string> values) {
    const char* sentence = sentences.device;
    switch (platform::pathKind(path)) {
        case platform::PathKind::File:
            sentence = sentences.file;
            break;
        case platform::PathKind::Folder:
            sentence = sentences.folder;
            break;
        case platform::PathKind::Fifo:
            sentence = sentences.fifo;
            break;
        case platform::PathKind::Missing:
        case platform::PathKind::Other:
            break;
    }
    values.insert(values.begin(), shown(path));
    return sentence == nullptr ? shown(path) : tr(sentence, values);
}

std::string shown(const std::string& systemPath) { return platform::systemToUtf8(systemPath); }

std::string folderOfPath(const std::string& path) {
    const std::string folder = platform::parentFolder(path);
    // For "/x" the platform gives no folder, so the leading separator itself is returned; for a
    // bare "x" the result stays empty.
    return folder.empty() && startsWithSeparator(path) ? path.substr(0, 1) : folder;
}

std::string fileNameOf(const std::string& path) {
    const std::string folder = platform::parentFolder(path);
    // The one character skipped after the folder is the separator: with "hardware/x.dll" the
    // folder has 8 characters and the name starts at index 9.
    if (!folder.empty()) return path.substr(folder.size() + 1);
    return startsWithSeparator(path) ? path.substr(1) : path;
}

std::string inFolder(const std::string& folder, const std::string& name) {
    return platform::joinPath(folder, name);
}

std::optional<std::string> readWholeFile(const std::string& path) {
    return platform::regularFileContent(path);
}

std::string fileHeader(const std::string& path) {
    // An unreadable file and an empty one both give an empty string here.
    return platform::regularFilePrefix(path, module_file::kModuleHeaderBytes).value_or("");
}

std::optional<std::uint64_t> fileSize(const std::string& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    // Opened at its end, the file's position is its size. A failed open or a failed tellg gives
    // -1, which becomes nullopt, so a size of 0 still means an empty file.
    const std::streamoff size = file ? static_cast<std::streamoff>(file.tellg()) : -1;
    return size >= 0 ? std::optional<std::uint64_t>(size) : std::nullopt;
}

bool folderIsWritable(const std::string& folder) {
    // Opened as the plug-in opens its log, so the answer is the plug-in's.
    const std::string probe = platform::joinPath(folder, kWriteProbe);
    const platform::FileHandle file = platform::openForAppend(probe, true);
    if (file == platform::kNoFile) return false;
    const bool written = platform::appendToFile(file, "x");
    platform::closeFile(file);
    std::remove(probe.c_str());
    return written;
}

}  // namespace vorn_host

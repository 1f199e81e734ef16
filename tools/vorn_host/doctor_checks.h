// The doctor's checks that stand on their own: what a path is, the
// configuration file's encoding, the imports of a library, a setting's
// example. Each gives its lines; doctor.cpp puts them in order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/vorn_host/output.h"

namespace vorn_host {

// What is at path, for a line that says why it is not what it should be:
// "a folder", "a file", "a FIFO (named pipe)", "a device or socket"; empty
// when nothing is there. Never opens the path, so a FIFO cannot block.
std::string shapeOf(const std::string& path);
bool isRegularFile(const std::string& path);
// A path of the system as a line shows it: UTF-8.
std::string shown(const std::string& systemPath);

// Paths in this platform's form, taken apart by the characters of the
// system's code page and put together by the platform's join, so that code
// page 936 names pass through unchanged.
std::string folderOfPath(const std::string& path);  // empty when it names no folder
std::string fileNameOf(const std::string& path);
std::string inFolder(const std::string& folder, const std::string& name);

// config.ini saved in another encoding than ANSI (code page 936): one line
// that names it, a FAIL when a setting the file holds is lost to the host.
// Empty for an ANSI file. text: the whole file as read.
std::vector<DoctorLine> configEncodingLines(const std::string& check, const std::string& text);
// The encodings other than ANSI hide the lines from a check that reads
// them as the host does.
bool isAnsiText(const std::string& text);
// The text without a UTF-8 byte-order mark, which the host's reader skips.
std::string withoutByteOrderMark(const std::string& text);

// Where the device folder is when this one is not: the folder above the
// current one when it holds hardware\ (vorn-host run from the package's
// tools\); empty otherwise. deviceFolder: hardware\<folder>.
std::string rootAbove(const std::string& deviceFolder);

// The number a setting's warning suggests, from what the site wrote:
// "3 ;comment" gives 3, "115,200" gives 115200; the default when the text
// holds no plain number.
std::string exampleValue(const std::string& written, std::int64_t defaultValue);

// The libraries that the library at path imports and that the system loader
// does not find where it looks: one FAIL each, or one OK line. check names
// the lines.
std::vector<DoctorLine> importLines(const std::string& check, const std::string& path);

}  // namespace vorn_host

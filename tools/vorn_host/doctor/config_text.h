// The text of config.ini as the host reads it: its encoding, and lines that
// look like settings but are not read.
#pragma once

#include <string>
#include <vector>

#include "tools/vorn_host/output/results.h"

namespace vorn_host {

// config.ini saved in another encoding than ANSI (code page 936): one line
// that names it, a FAIL when a setting the file holds is lost to the host.
// Empty for an ANSI file. text: the whole file as read.
std::vector<DoctorLine> configEncodingLines(const std::string& check, const std::string& text);
// The encodings other than ANSI hide the lines from a check that reads
// them as the host does.
bool isAnsiText(const std::string& text);
// The text without a UTF-8 byte-order mark, which the host's reader skips.
std::string withoutByteOrderMark(const std::string& text);

// The text without the blanks that the host's reader drops around a line.
std::string trimmed(const std::string& text);

// "line 3 'x' is not key=value: ignored", ... for every line the reader
// never reads, though it looks like a setting; in the file's order.
std::vector<std::string> configLineIssues(const std::string& text);

}  // namespace vorn_host

// The text of config.ini as the host reads it: its encoding, and lines that
// look like settings but are not read.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/vorn_host/output/results.h"

namespace vorn_host {

// config.ini saved in another encoding than ANSI (code page 936): one line
// that names it and the reader it assumed, a FAIL when a setting the file
// holds is lost to the host. Empty for an ANSI file. text: the whole file
// as read; path: the file as the host names it, a regular file, read again
// by the host's own reader (host_ini::profileValue).
std::vector<DoctorLine> configEncodingLines(const std::string& check, const std::string& text,
                                            const std::string& path);
// The text as the host reads it, in code page 936, when the host reads it
// as the site meant it (ANSI, UTF-16 LE with its mark); empty otherwise.
std::optional<std::string> textAsMeant(const std::string& text);
// The text without a UTF-8 byte-order mark, which the host's reader skips.
std::string withoutByteOrderMark(const std::string& text);

// The text without the blanks that the host's reader drops around a line.
std::string trimmed(const std::string& text);

// A line the reader never reads, though it looks like a setting: "line 3
// 'x' is not key=value: ignored", with what to do where that is this line's
// own (empty: the advice for every such line).
struct LineIssue {
    std::string detail;
    std::string advice;
    bool operator==(const LineIssue& other) const {
        return detail == other.detail && advice == other.advice;
    }
};
// In the file's order. text: ANSI (code page 936).
std::vector<LineIssue> configLineIssues(const std::string& text);

// "＝" or "３ ＝": the full-width forms found, for a line that names them.
std::string fullWidthForms(const std::vector<std::string>& found);

}  // namespace vorn_host

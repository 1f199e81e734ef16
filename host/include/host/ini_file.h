// The one INI reader: what the translation table is read with in the host
// stand-in, what kelGetPrivateProfileInt reads config.ini with where the
// system has no profile functions of its own (profileValue), and what the
// tracing library reads tracing.ini with. A static library (vorn_ini),
// linked into each module that reads INI text, so that the tracing library
// needs no host beside it.
//
// Format, after GetPrivateProfileString:
//  - Lines end with LF or CRLF. A file (readIniFile) in UTF-16 LE that
//    starts with its mark is read as code page 936 text, as Windows 2000
//    and later read it with the ANSI profile functions; UTF-16 BE is read as
//    the bytes it is.
//  - A UTF-8 byte order mark at the very start is the caller's choice
//    (Utf8Mark). Our own files (the translation table, tracing.ini) skip
//    it. config.ini is read as the profile functions of Windows 2000 and
//    later read it: they do not know the mark, so its three bytes open line
//    1. A section header on line 1 is then no header and the keys under it
//    belong to no section; a comment or an empty line 1 loses nothing.
//  - Blanks (space, tab, CR, VT, FF) around every line are ignored; empty
//    lines and lines whose first non-blank is ';' or '#' are comments.
//  - "[name]" starts a section; blanks around name are dropped, text after
//    "]" is ignored. A "[" line without "]" is ignored (the current section
//    goes on). A header naming an earlier section continues that section.
//  - "key=value" inside a section: key is the text before the first "=",
//    value the rest, both without surrounding blanks. Value bytes are kept
//    as they are (no quote stripping, no inline comments, no charset
//    conversion). Lines without "=", lines with an empty key, and lines
//    before the first section are ignored.
//  - Section and key names compare case-insensitively for ASCII letters,
//    as Windows does. Names are read as code page 936: both bytes of a
//    double-byte character compare exactly, so a trail byte that happens to
//    be an ASCII letter never folds.
//  - Within a section the first occurrence of a key wins.
// parseIni accepts any bytes and runs in time linear in the input.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace host_ini {

struct IniEntry {
    std::string key;
    std::string value;
};

struct IniSection {
    std::string name;               // as first written
    std::vector<IniEntry> entries;  // in file order, duplicates kept
};

struct IniDocument {
    std::vector<IniSection> sections;  // in order of first appearance
    // foldName(section name) -> position in sections.
    std::unordered_map<std::string, std::size_t> index;
};

// What a UTF-8 byte order mark at the start of the text is.
enum class Utf8Mark {
    Skipped,  // no part of the text: our own files
    OnLine1,  // three bytes of line 1: config.ini, as Windows reads it
};

IniDocument parseIni(const std::string& text, Utf8Mark mark);
// The text of a file's bytes as the profile functions read it: UTF-16 LE
// after its mark as code page 936 (what the code page lacks becomes '?'),
// anything else as it is.
std::string profileText(const std::string& bytes);
// UTF-16 units (after any mark) as UTF-8; a lone surrogate becomes U+FFFD
// and an odd last byte is dropped. The one UTF-16 decoding of the project.
std::string utf16ToUtf8(const std::string& units, bool bigEndian);
// Reads and parses the file at path ("\" separators allowed: converted with
// platform::nativePath). Empty when the file cannot be opened or is not a
// regular file (a folder, a FIFO, a socket, a device); opening never waits.
std::optional<IniDocument> readIniFile(const std::string& path, Utf8Mark mark);
// The value of a key of the file at path as the host reads config.ini:
// the system's own profile functions where it has them
// (platform/system_profile.h), this reader with Utf8Mark::OnLine1
// elsewhere. Empty for a missing key, and for a path that is no regular
// file, which is never handed to the system.
std::optional<std::string> profileValue(const std::string& path, const std::string& section,
                                        const std::string& key);

// The section of that name, or null.
const IniSection* findSection(const IniDocument& document, const std::string& name);
// The value of the first key of that name in the section, or empty when the
// section or key is missing.
std::optional<std::string> lookup(const IniDocument& document, const std::string& section,
                                  const std::string& key);

// The canonical form under which names compare: ASCII letters lowered,
// code page 936 double-byte characters (lead byte 0x81..0xFE and the byte
// after it) untouched.
std::string foldName(const std::string& name);

// text without the leading and trailing bytes found in blanks. The one trim
// of the project: the parser and the host's trim service use it.
std::string trim(const std::string& text, const char* blanks);

// The integer of an INI value, as GetPrivateProfileInt reads it: leading
// blanks skipped, an optional '+' or '-', then the leading decimal digits;
// anything after them is ignored. No digits gives 0 ("abc", "", "-").
// The result is the value modulo 2^32 as an unsigned pattern, which is what
// Windows' RtlUnicodeStringToInteger produces: "-1" -> 4294967295,
// "2147483648" -> 2147483648, "4294967296" -> 0, "4294967297" -> 1.
// (Wrap-around rather than saturation: it keeps every 32-bit pattern,
// signed or unsigned, representable and is what the real host returns.)
unsigned int parseIntValue(const std::string& value);

}  // namespace host_ini

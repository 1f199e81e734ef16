// Readings made by the fuzz targets themselves, from the documented formats
// and never through the code under test, so a target compares two
// independent answers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace oracle {

// Stops the run with a report when a property does not hold.
void require(bool condition, const char* property);

// The text without its leading and trailing blanks (space, \t, \r, \n,
// \v, \f).
std::string stripped(const std::string& text);

// --- INI files, as the host's reader documents them ------------------------

struct IniLine {
    std::string section;  // as written in its header, blanks dropped
    std::string key;
    std::string value;
};

// Every key line inside a section, in file order, duplicates kept. A
// UTF-8 byte order mark at the start is skipped for our own files
// (markSkipped); config.ini is read as Windows' profile functions read it,
// which take the mark as three bytes of line 1.
std::vector<IniLine> iniLines(const std::string& text, bool markSkipped);
// ASCII letters lowered, except the byte after a code page 936 lead byte.
std::string foldedName(const std::string& name);
// The value of the first line of that section and key.
std::optional<std::string> iniValue(const std::vector<IniLine>& lines, const std::string& section,
                                    const std::string& key);
// What GetPrivateProfileInt gives: the default for a missing or empty
// value, else blanks, a sign and the leading digits, modulo 2^32.
std::uint32_t profileInt(const std::optional<std::string>& value, int defaultValue);

// --- code page 936 ----------------------------------------------------------

// Whether text[i] and text[i + 1] are one double-byte character: a lead
// byte 0x81..0xFE and a trail byte 0x40..0xFE other than 0x7F.
bool isDoubleByteAt(const std::string& text, std::size_t i);

// --- the identity data block ------------------------------------------------

// Where the identity number stands among the list entries.
constexpr std::size_t kIdentityNumberEntry = 4;

// The 13 list entries of a read of the block (1264 bytes), worked out from
// the oracle's own layout table, written from the reader's documentation.
std::vector<std::string> identityEntries(const std::uint8_t* block);
// The caller's list after a read appended its entries (the first ten of
// readEntries) and padded the list to 13.
std::vector<std::string> entriesAfter(const std::vector<std::string>& caller,
                                      const std::vector<std::string>& readEntries);
// Stops the run when vendor/id_card_record.h, the layout the plug-in
// decodes with, differs from the oracle's table in any offset or width.
void requireRecordLayout();
// The block's photo path: its bytes up to the first zero.
std::string photoPath(const std::uint8_t* block);

// Checks that name is "img\P<x>.bmp" with x the number's bytes, each
// character that Windows refuses in a file name made "_" and every other
// byte kept, walking x as code page 936 characters; when "P<x>.bmp" would be
// a name Windows keeps for a device (PRN, any case, any extension), the
// first byte of x is "_" too.
void requirePhotoName(const std::string& name, const std::string& identityNumber);

}  // namespace oracle

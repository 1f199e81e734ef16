/*
 * Turns config.ini's bytes into code page 936 text and then into lines, and compares two sets of
 * lines. decode comes first, since splitLines looks for single CR and LF bytes, which UTF-16 text
 * does not hold as such. Its encoding name stays untranslated English, and an empty name means
 * that the bytes were passed through unchanged.
 */
#include "tools/vorn_host/config_fix/text_forms.h"

#include <dtl/dtl.hpp>
#include <sstream>

#include "host/ini_file.h"
#include "platform/tooling.h"
#include "tools/vorn_host/translations/translation.h"

namespace vorn_host::config_fix {

namespace {

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";
// Well-formed UTF-8 with at least one character beyond ASCII. Text in code
// page 936 seldom is: its full-width forms and most Chinese characters are
// byte pairs that UTF-8 does not allow.
bool isUtf8BeyondAscii(const std::string& bytes) {
    bool beyond = false;
    for (std::size_t i = 0; i < bytes.size();) {
        // The lead byte gives the length of the character. The character 中 is E4 B8 AD in UTF-8,
        // three bytes that pass; in code page 936 it is D6 D0, where D6 asks for one following
        // byte of the form 10xxxxxx and D0 is not one.
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 1;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
        } else if (lead >= 0x80) {
            return false;
        }
        // A character cut off by the end of the text counts as malformed.
        if (i + length > bytes.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
        }
        beyond = beyond || length > 1;
        i += length;
    }
    return beyond;
}

}  // namespace

DecodedText decode(const std::string& bytes) {
    // The marks are looked for first because they settle the encoding; the guess from the bytes is
    // left for text without one. Text shorter than a mark simply compares unequal.
    if (bytes.compare(0, 3, kUtf8Mark) == 0) {
        return {platform::utf8ToCp936(bytes.substr(3)), N_("UTF-8 with a byte-order mark")};
    }
    if (bytes.compare(0, 2, "\xFF\xFE") == 0) {
        return {platform::utf8ToCp936(host_ini::utf16ToUtf8(bytes.substr(2), false)),
                N_("UTF-16 LE")};
    }
    if (bytes.compare(0, 2, "\xFE\xFF") == 0) {
        return {platform::utf8ToCp936(host_ini::utf16ToUtf8(bytes.substr(2), true)),
                N_("UTF-16 BE")};
    }
    // Notepad's UTF-8 of today writes no mark.
    if (isUtf8BeyondAscii(bytes)) {
        return {platform::utf8ToCp936(bytes), N_("UTF-8 without a byte-order mark")};
    }
    return {bytes, ""};
}

Lines splitLines(const std::string& text) {
    Lines result;
    std::size_t position = 0;
    // A line end closes a line and opens none: "a\r\nb\n" gives "a" and "b", with lfOnly set by
    // the second. Empty text gives no lines.
    while (position < text.size()) {
        std::size_t end = text.find('\n', position);
        const bool last = end == std::string::npos;
        if (last) end = text.size();
        std::size_t lineEnd = end;
        if (!last) {
            if (lineEnd > position && text[lineEnd - 1] == '\r') {
                --lineEnd;
            } else {
                result.lfOnly = true;
            }
        }
        result.lines.push_back(text.substr(position, lineEnd - position));
        position = end + 1;
    }
    return result;
}

std::string unifiedDiff(const std::vector<std::string>& before,
                        const std::vector<std::string>& after, const std::string& beforeName,
                        const std::string& afterName) {
    dtl::Diff<std::string, std::vector<std::string>> diff(before, after);
    diff.compose();
    // Equal inputs return before the file names are written, so an empty result means that no line
    // differs.
    if (diff.getEditDistance() == 0) return "";
    diff.composeUnifiedHunks();
    std::ostringstream text;
    text << "--- " << beforeName << "\n+++ " << afterName << "\n";
    diff.printUnifiedFormat(text);
    return text.str();
}

}  // namespace vorn_host::config_fix

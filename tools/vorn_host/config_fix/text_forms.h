// config.ini's text before the fix looks at its lines: the encoding it was
// saved in, its lines, and the unified diff of two sets of lines.
#pragma once

#include <string>
#include <vector>

namespace vorn_host::config_fix {

struct DecodedText {
    std::string text;      // code page 936
    std::string encoding;  // what it was saved as, in English (tr gives it); empty for ANSI
};

// UTF-8 (with a byte-order mark, or without one when the bytes are UTF-8
// and not ASCII alone) and UTF-16 (either order, with its mark) as the code
// page 936 text the site meant; anything else as it is.
DecodedText decode(const std::string& bytes);

struct Lines {
    std::vector<std::string> lines;  // without their line ends
    bool lfOnly = false;             // a line ended in LF without CR
};

Lines splitLines(const std::string& text);

// before and after as a unified diff with three lines of context.
std::string unifiedDiff(const std::vector<std::string>& before,
                        const std::vector<std::string>& after, const std::string& beforeName,
                        const std::string& afterName);

}  // namespace vorn_host::config_fix

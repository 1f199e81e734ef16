// The string services of host/services.h.
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "host/ini_file.h"
#include "host/services.h"

// Text helpers that build new strings and leave their arguments unchanged. split sends its parts
// through trim on request, and formatString measures the output before choosing a buffer.
const char* const EMPTY = "";
const char* const BLANK_CHARS = " \t\r\n\v\f";

std::string trim(const std::string& text, const char* blanks) {
    return host_ini::trim(text, blanks != nullptr ? blanks : BLANK_CHARS);
}

std::vector<std::string> split(const std::string& text, const std::string& separator,
                               bool skipEmpty, bool trimParts) {
    std::vector<std::string> parts;
    auto add = [&](std::string part) {
        // Trimming comes before the empty test: with both flags set, "a, ,b" split at "," gives
        // "a" and "b".
        if (trimParts) part = trim(part, BLANK_CHARS);
        if (skipEmpty && part.empty()) return;
        parts.push_back(std::move(part));
    };
    // An empty separator matches at start without moving it on, so the loop below would never end.
    if (separator.empty()) {
        add(text);
        return parts;
    }
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type found = text.find(separator, start);
        if (found == std::string::npos) break;
        add(text.substr(start, found - start));
        start = found + separator.size();
    }
    // After a final separator start equals the size, which substr accepts: "a," gives "a" and "".
    add(text.substr(start));
    return parts;
}

std::string formatString(const char* format, ...) {
    if (format == nullptr) return std::string();
    char small[256];
    va_list arguments;
    va_start(arguments, format);
    va_list again;
    // The first vsnprintf uses up its list; the second pass needs this copy.
    va_copy(again, arguments);
    const int length = std::vsnprintf(small, sizeof small, format, arguments);
    va_end(arguments);
    std::string result;
    if (length < 0) {
        // An encoding error: nothing sensible to return.
    } else if (static_cast<std::size_t>(length) < sizeof small) {
        result.assign(small, static_cast<std::size_t>(length));
    } else {
        // One extra byte holds the terminator: 300 characters need 301, then shrink back to 300.
        result.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(&result[0], result.size(), format, again);
        result.resize(static_cast<std::size_t>(length));
    }
    va_end(again);
    return result;
}

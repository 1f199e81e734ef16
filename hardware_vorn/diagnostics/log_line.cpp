#include "hardware_vorn/diagnostics/log_line.h"

#include <cstdio>

#include "platform/platform.h"

namespace vorn::log::detail {

namespace {

constexpr const char* kLineEnd = "\r\n";  // as Notepad shows it
constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7F;
constexpr const char* kHexDigits = "0123456789ABCDEF";

std::string timeAndThread() {
    const platform::LocalTime t = platform::localTime();
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d [T%lu]", t.year, t.month,
                  t.day, t.hour, t.minute, t.second, t.millisecond, platform::currentThreadId());
    return text;
}

// Quoted; control characters and the quote written as \xNN, so a line stays
// one line. Neither byte can be part of a double-byte character.
void appendText(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < kFirstPrintable || byte == kDelete || c == '"') {
            out += "\\x";
            out += kHexDigits[byte >> 4];
            out += kHexDigits[byte & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}

void appendLengths(std::string& out, const std::vector<std::string>& texts) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) out += ',';
        out += std::to_string(texts[i].size());
    }
}

void appendValue(std::string& out, const Value& value) {
    switch (value.kind) {
        case Value::Kind::Signed:
            out += std::to_string(value.number);
            break;
        case Value::Kind::Unsigned:
            out += std::to_string(value.unsignedNumber);
            break;
        case Value::Kind::Text:
            appendText(out, value.text);
            break;
        case Value::Kind::Lengths:
            appendLengths(out, *value.texts);
            break;
    }
}

}  // namespace

std::string formatLine(Level level, const char* kind, std::initializer_list<Value> namesAndValues) {
    std::string line = timeAndThread();
    line += " L";
    line += std::to_string(static_cast<int>(level));
    line += ' ';
    line += kind;
    bool isName = true;
    for (const Value& part : namesAndValues) {
        if (isName) {
            line += ' ';
            line += part.text;
            line += '=';
        } else {
            appendValue(line, part);
        }
        isName = !isName;
    }
    line += kLineEnd;
    return line;
}

}  // namespace vorn::log::detail

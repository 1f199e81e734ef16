// KEL's text utilities.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "host/services.h"

const char* const EMPTY = "";
const char* const KEL_BLANK_SET = " \t\r\n";

std::string kelFormat(const char* fmt, ...) {
    if (fmt == nullptr) return std::string();
    va_list args;
    va_start(args, fmt);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, fmt, args);
    va_end(args);
    std::string text;
    if (length > 0) {
        text.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(&text[0], text.size(), fmt, again);
        text.resize(static_cast<std::size_t>(length));
    }
    va_end(again);
    return text;
}

std::string kelTrim(const std::string& text, const char* blanks) {
    const char* const set = blanks != nullptr ? blanks : KEL_BLANK_SET;
    const std::string::size_type first = text.find_first_not_of(set);
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(set) - first + 1);
}

// ---- KelStringList ----

std::string KelStringList::at(std::size_t index) const {
    if (index >= count_) throw std::out_of_range("KelStringList::at");
    std::string::size_type start = 0;
    for (; index > 0; --index) start = buffer_.find('\0', start) + 1;
    return buffer_.substr(start, buffer_.find('\0', start) - start);
}

void KelStringList::add(const char* text, std::size_t length) {
    buffer_.append(text, length);
    buffer_.push_back('\0');
    ++count_;
}

KelStringList kelSplit(const char* text, const char* separator, bool dropEmpty, bool trimEach) {
    KelStringList parts;
    if (text == nullptr) return parts;
    auto add = [&](const char* begin, std::size_t length) {
        std::string part(begin, length);
        if (trimEach) part = kelTrim(part, KEL_BLANK_SET);
        if (dropEmpty && part.empty()) return;
        parts.add(part.data(), part.size());
    };
    const std::size_t step = separator != nullptr ? std::strlen(separator) : 0;
    const char* start = text;
    if (step > 0) {
        for (const char* found; (found = std::strstr(start, separator)) != nullptr;) {
            add(start, static_cast<std::size_t>(found - start));
            start = found + step;
        }
    }
    add(start, std::strlen(start));
    return parts;
}

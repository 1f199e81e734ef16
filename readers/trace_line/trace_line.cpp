/*
 * Writes the call trace and reads it back. TraceLine's punctuation and the scan format in
 * countInitLines describe the same line, so a change to one needs the same change in the other. No
 * file stays open between calls, so a count sees the lines appended before it.
 */
#include "readers/trace_line/trace_line.h"

#include <cstdio>
#include <fstream>

#include "vendor/vrn_api.h"

namespace simulated {

TraceLine::TraceLine(const char* entryName) : text_(entryName) { text_ += '('; }

TraceLine& TraceLine::arg(long long value) { return arg(std::to_string(value)); }

TraceLine& TraceLine::arg(const std::string& text) {
    if (!firstArg_) text_ += ',';
    firstArg_ = false;
    text_ += text;
    return *this;
}

std::string TraceLine::finish(long long result) const {
    return text_ + ") = " + std::to_string(result);
}

std::string hexBytes(const std::uint8_t* data, std::size_t count) {
    if (data == nullptr) return "null";
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        // High half first, so the byte 0xA5 becomes "a5".
        out += kDigits[data[i] >> 4];
        out += kDigits[data[i] & 0x0F];
    }
    return out;
}

void appendTraceLine(const std::string& tracePath, const std::string& line) {
    // Append mode keeps earlier lines, and binary mode stops Windows from turning "\n" into
    // "\r\n".
    std::ofstream file(tracePath, std::ios::binary | std::ios::app);
    if (!file) return;
    file << line << '\n';
    file.flush();
}

int countInitLines(const std::string& tracePath, int port, int baud) {
    // The final %c detects text after the result. A plain line fills three fields; a fourth is
    // accepted when it is the '\r' of a Windows line ending, and any other trailing text keeps the
    // line out of the count.
    const std::string format =
        std::string(vendor::entryName(vendor::Entry::VRN_Init)) + "(%d,%d) = %d%c";
    std::ifstream file(tracePath, std::ios::binary);
    int count = 0;
    std::string line;
    while (std::getline(file, line)) {
        int linePort = 0;
        int lineBaud = 0;
        int result = 0;
        char tail = 0;
        const int fields =
            std::sscanf(line.c_str(), format.c_str(), &linePort, &lineBaud, &result, &tail);
        if (fields != 3 && !(fields == 4 && tail == '\r')) continue;
        if (linePort == port && (baud == 0 || lineBaud == baud)) ++count;
    }
    return count;
}

}  // namespace simulated

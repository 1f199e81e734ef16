/*
 * Reads a log file back into its fields and fails the running test where a line is not whole. Text
 * flows from rawLogLines(), which cuts at '\n', through parseLogLine() for each piece, into the
 * list that logLines() returns. The parser is a single forward scan: its helpers share one
 * position and move it only past what they accept, so the checks must run in the order in which
 * the fields stand.
 */
#include "log_lines.h"

#include <gtest/gtest.h>

#include <cctype>

#include "device_workspace.h"

namespace vorn_test {

namespace {

// "YYYY-MM-DD HH:MM:SS.mmm": 'd' a digit, anything else itself.
constexpr const char* kTimePattern = "dddd-dd-dd dd:dd:dd.ddd";

// The cast matters for bytes above 0x7F: where char is signed they are negative, which
// std::isdigit does not allow.
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

bool matchesTime(const std::string& text) {
    const std::string pattern = kTimePattern;
    if (text.size() != pattern.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (pattern[i] == 'd' ? !isDigit(text[i]) : text[i] != pattern[i]) return false;
    }
    return true;
}

// Takes the characters from pos on while accept holds into out, moving pos
// past them; false when the first one is not accepted.
template <typename Accept>
bool takeWhile(const std::string& text, std::size_t& pos, Accept accept, std::string& out) {
    const std::size_t start = pos;
    while (pos < text.size() && accept(text[pos])) ++pos;
    out = text.substr(start, pos - start);
    return pos > start;
}

bool takeLiteral(const std::string& text, std::size_t& pos, const std::string& literal) {
    // compare() clips at the end of the text, so a text that is too short just fails to match. A
    // failure leaves pos alone, and the caller can try something else there.
    if (text.compare(pos, literal.size(), literal) != 0) return false;
    pos += literal.size();
    return true;
}

// " name=value" pairs up to the end: a quoted text without a bare quote or
// control character, or numbers and commas.
bool wholePairs(const std::string& text, std::size_t pos) {
    std::string part;
    while (pos < text.size()) {
        if (!takeLiteral(text, pos, " ") ||
            !takeWhile(
                text, pos, [](char c) { return std::islower(static_cast<unsigned char>(c)); },
                part) ||
            !takeLiteral(text, pos, "=")) {
            return false;
        }
        if (takeLiteral(text, pos, "\"")) {
            // The result is ignored because a quoted text may be empty; a bare value needs at
            // least one character.
            takeWhile(
                text, pos, [](char c) { return c != '"' && static_cast<unsigned char>(c) >= 0x20; },
                part);
            if (!takeLiteral(text, pos, "\"")) return false;
        } else if (!takeWhile(
                       text, pos, [](char c) { return isDigit(c) || c == '-' || c == ','; },
                       part)) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<LogLine> parseLogLine(const std::string& line) {
    if (line.empty() || line.back() != '\r') return std::nullopt;
    const std::string text = line.substr(0, line.size() - 1);
    LogLine parsed;
    // substr() clips on a short line, so pos never passes the end; matchesTime() then rejects the
    // line before anything else is scanned.
    parsed.time = text.substr(0, std::string(kTimePattern).size());
    std::size_t pos = parsed.time.size();
    std::string number;
    if (!matchesTime(parsed.time) || !takeLiteral(text, pos, " [T") ||
        !takeWhile(text, pos, isDigit, number) || !takeLiteral(text, pos, "] L")) {
        return std::nullopt;
    }
    // Converted now because number is used again for the level. In " [T12] L3 log-stopped" it
    // holds first 12, then 3.
    parsed.thread = std::stoul(number);
    if (!takeWhile(text, pos, isDigit, number) || !takeLiteral(text, pos, " ") ||
        !takeWhile(
            text, pos,
            [](char c) { return std::islower(static_cast<unsigned char>(c)) || c == '-'; },
            parsed.kind)) {
        return std::nullopt;
    }
    parsed.level = std::stoi(number);
    // Keeps the leading space of the first pair; empty when the line ends after its kind.
    parsed.pairs = text.substr(pos);
    if (!wholePairs(text, pos)) return std::nullopt;
    return parsed;
}

std::vector<std::string> rawLogLines(const std::filesystem::path& file) {
    const std::string text = readFile(file);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    // The rest after the last '\n' is always added: "a\r\nb\r\n" gives "a\r", "b\r" and "". The
    // list therefore has at least one entry, even for an empty file, and logLines() can use
    // back().
    lines.push_back(text.substr(start));
    return lines;
}

std::vector<LogLine> logLines(const std::filesystem::path& file) {
    std::vector<std::string> raw = rawLogLines(file);
    EXPECT_EQ(raw.back(), "") << file << " ends in the middle of a line";
    raw.pop_back();
    std::vector<LogLine> lines;
    for (const std::string& line : raw) {
        const std::optional<LogLine> parsed = parseLogLine(line);
        EXPECT_TRUE(parsed.has_value()) << "not a whole line: " << line;
        if (parsed) lines.push_back(*parsed);
    }
    return lines;
}

}  // namespace vorn_test

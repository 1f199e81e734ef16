#include "readers/trace_line/trace_record.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "readers/trace_line/trace_line.h"
#include "vendor/id_card_record.h"
#include "vendor/vrn_api.h"

namespace simulated {

namespace {

constexpr const char* kResultSeparator = ") = ";
constexpr const char* kLookupEntry = "VRN_LookupCard";
constexpr const char* kReadEntry = "VRN_ReadMefire";

bool isEntryName(const std::string& name) {
    for (const char* entry : vendor::kEntryNames) {
        if (name == entry) return true;
    }
    return false;
}

bool parseSigned(const std::string& text, long long& value) {
    if (text.empty() || text.size() > 20) return false;
    std::size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return false;
    for (std::size_t j = i; j < text.size(); ++j) {
        if (!std::isdigit(static_cast<unsigned char>(text[j]))) return false;
    }
    errno = 0;
    value = std::strtoll(text.c_str(), nullptr, 10);
    return errno == 0;
}

bool parseCount(const std::string& text, long long& value) {
    return !text.empty() && text[0] != '-' && parseSigned(text, value);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "null", or exactly size bytes as hex.
bool parseBuffer(const std::string& text, std::size_t size, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    if (text == kNullBuffer) return true;
    if (text.size() != size * 2) return false;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = hexDigit(text[i]);
        const int low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0) return false;
        bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    return true;
}

bool isArgumentCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == ',' || c == '-';
}

// What may follow the result: a note of the tracing library (" [...]") or
// the simulated reader's overlap mark.
bool isLineTail(const std::string& tail) {
    if (tail.empty()) return true;
    if (tail.size() >= 3 && tail.compare(0, 2, " [") == 0 && tail.back() == ']') return true;
    long long count = 0;
    const std::string mark = kOverlapMark;
    return tail.compare(0, mark.size(), mark) == 0 && parseCount(tail.substr(mark.size()), count);
}

std::optional<RecordedCall> parseCallLine(const std::string& line) {
    const std::size_t open = line.find('(');
    const std::size_t close = line.find(kResultSeparator);
    if (open == std::string::npos || close == std::string::npos || close < open) {
        return std::nullopt;
    }
    RecordedCall call;
    call.entry = line.substr(0, open);
    if (!isEntryName(call.entry)) return std::nullopt;
    for (std::size_t i = open + 1; i < close; ++i) {
        if (!isArgumentCharacter(line[i])) return std::nullopt;
    }
    call.call = line.substr(0, close + 1);
    const std::size_t resultStart = close + std::strlen(kResultSeparator);
    std::size_t resultEnd = line.find(' ', resultStart);
    if (resultEnd == std::string::npos) resultEnd = line.size();
    if (!parseSigned(line.substr(resultStart, resultEnd - resultStart), call.result)) {
        return std::nullopt;
    }
    if (!isLineTail(line.substr(resultEnd))) return std::nullopt;
    return call;
}

// One follow-on line into its call; the problem when it does not fit.
std::string addFollowOn(RecordedCall& call, const std::string& key, const std::string& value) {
    if (key == kTimeKey) {
        if (call.atMs) return "a second time line";
        const std::size_t blank = value.find(' ');
        long long at = 0;
        long long took = 0;
        if (blank == std::string::npos || !parseCount(value.substr(0, blank), at) ||
            !parseCount(value.substr(blank + 1), took)) {
            return "a time line needs two numbers of milliseconds";
        }
        call.atMs = at;
        call.tookMs = took;
        return {};
    }
    if (key == kLookupKey || key == kBlockKey) {
        const bool lookup = key == kLookupKey;
        if (call.entry != (lookup ? kLookupEntry : kReadEntry)) {
            return "a " + key + " line under " + call.entry;
        }
        std::optional<std::vector<std::uint8_t>>& buffer = lookup ? call.lookup : call.block;
        if (buffer) return "a second " + key + " line";
        std::vector<std::uint8_t> bytes;
        const std::size_t size = lookup ? static_cast<std::size_t>(vendor::kLookupBufferSize)
                                        : vendor::kIdCardRecordSize;
        if (!parseBuffer(value, size, bytes)) {
            return "a " + key + " line needs null or " + std::to_string(size * 2) + " hex digits";
        }
        buffer = std::move(bytes);
        return {};
    }
    if (key == kPhotoKey) {
        if (call.entry != kReadEntry) return "a photo line under " + call.entry;
        if (call.photoRecorded) return "a second photo line";
        long long size = 0;
        if (value != kNoPhoto && !parseCount(value, size)) {
            return "a photo line needs a size in bytes or none";
        }
        call.photoRecorded = true;
        if (value != kNoPhoto) call.photoSize = static_cast<std::uint64_t>(size);
        return {};
    }
    return "an unknown line '" + key + "'";
}

// A timed call, written by the tracing library, carries every buffer of its
// entry; one without is cut short.
std::string missingPart(const RecordedCall& call) {
    if (!call.atMs) return {};
    if (call.entry == kLookupEntry && !call.lookup) return "its lookup line is missing";
    if (call.entry == kReadEntry && !call.block) return "its block line is missing";
    if (call.entry == kReadEntry && !call.photoRecorded) return "its photo line is missing";
    return {};
}

std::string hexLine(const char* key, const std::uint8_t* data, std::size_t count) {
    return std::string(kFollowOnIndent) + key + " " + hexBytes(data, count) + "\n";
}

}  // namespace

ParsedTrace parseTrace(const std::string& text) {
    ParsedTrace parsed;
    auto refuse = [&](int line, const std::string& problem) {
        parsed.damage = TraceDamage{line, problem};
        return parsed;
    };
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        ++lineNumber;
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) return refuse(lineNumber, "the line is cut short");
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == kCommentMark || line[0] == kNoteMark) continue;
        const std::string indent = kFollowOnIndent;
        if (line.compare(0, indent.size(), indent) == 0) {
            if (parsed.calls.empty()) return refuse(lineNumber, "a line of no call");
            const std::string rest = line.substr(indent.size());
            const std::size_t blank = rest.find(' ');
            const std::string key = rest.substr(0, blank);
            const std::string value = blank == std::string::npos ? "" : rest.substr(blank + 1);
            const std::string problem = addFollowOn(parsed.calls.back(), key, value);
            if (!problem.empty()) return refuse(lineNumber, problem);
            continue;
        }
        if (!parsed.calls.empty()) {
            const std::string missing = missingPart(parsed.calls.back());
            if (!missing.empty()) return refuse(parsed.calls.back().line, missing);
        }
        std::optional<RecordedCall> call = parseCallLine(line);
        if (!call) return refuse(lineNumber, "not a call line");
        call->line = lineNumber;
        parsed.calls.push_back(std::move(*call));
    }
    if (!parsed.calls.empty()) {
        const std::string missing = missingPart(parsed.calls.back());
        if (!missing.empty()) return refuse(parsed.calls.back().line, missing);
    }
    return parsed;
}

std::string timeLine(long long atMs, long long tookMs) {
    return std::string(kFollowOnIndent) + kTimeKey + " " + std::to_string(atMs) + " " +
           std::to_string(tookMs) + "\n";
}

std::string lookupLine(const std::uint8_t* buffer16) {
    return hexLine(kLookupKey, buffer16, vendor::kLookupBufferSize);
}

std::string blockLine(const std::uint8_t* block) {
    return hexLine(kBlockKey, block, vendor::kIdCardRecordSize);
}

std::string photoLine(std::optional<std::uint64_t> size) {
    return std::string(kFollowOnIndent) + kPhotoKey + " " +
           (size ? std::to_string(*size) : std::string(kNoPhoto)) + "\n";
}

std::vector<std::string> callsOfTrace(const std::string& text) {
    std::vector<std::string> calls;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const std::size_t close = line.find(kResultSeparator);
        if (line.empty() || line[0] == ' ' || line[0] == kNoteMark || line[0] == kCommentMark ||
            close == std::string::npos) {
            continue;
        }
        calls.push_back(line.substr(0, close + 1));
    }
    return calls;
}

std::optional<Divergence> firstDivergence(const std::vector<RecordedCall>& recorded,
                                          const std::vector<std::string>& asked) {
    const std::size_t common = std::min(recorded.size(), asked.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (recorded[i].call != asked[i]) return Divergence{i + 1, recorded[i].call, asked[i]};
    }
    if (recorded.size() == asked.size()) return std::nullopt;
    if (recorded.size() > asked.size()) return Divergence{common + 1, recorded[common].call, ""};
    return Divergence{common + 1, "", asked[common]};
}

std::string divergenceNote(const Divergence& d) {
    return std::string(1, kNoteMark) + "diverged at call " + std::to_string(d.call) +
           ": recorded " + (d.recorded.empty() ? "nothing" : d.recorded) + ", asked " +
           (d.asked.empty() ? "nothing" : d.asked);
}

std::string refusalNote(const TraceDamage& damage) {
    const std::string where =
        damage.line > 0 ? "line " + std::to_string(damage.line) + ": " : std::string();
    return std::string(1, kNoteMark) + "replay refused: " + where + damage.problem;
}

}  // namespace simulated

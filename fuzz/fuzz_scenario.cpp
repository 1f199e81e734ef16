// Any bytes as the simulated reader's scenario.txt:
//  - every number key holds the value of its last line that the reading
//    made here accepts (decimal with a sign, or hexadecimal after "0x",
//    within the key's range), else its default;
//  - the scenario written back as "key = value" lines parses to the same
//    scenario.
// The parser reports every skipped line on standard error; that output is
// dropped while it runs.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/oracles.h"
#include "readers/simulated/scenario.h"

using oracle::require;
using oracle::stripped;

namespace {

// The limits are held as long long, which takes in both the signed 32-bit range and the unsigned
// one, so one table serves every number key.
constexpr long long kIntMin = -2147483647LL - 1;
constexpr long long kIntMax = 2147483647LL;
constexpr long long kUint32Max = 0xFFFFFFFFLL;

// One row drives three checks: the value expected from the text, the line written back and the
// comparison of two scenarios. An empty default means that the key stays absent until a line gives
// it.
struct NumberKey {
    const char* key;
    long long minimum;
    long long maximum;
    std::optional<long long> defaultValue;
    std::function<std::optional<long long>(const simulated::Scenario&)> held;
};

// Brings every field to one type for comparison. For a plain field the caller names T, as in
// given<int>(s.port), because T can't be deduced from a value that is not an optional; such a
// field always counts as present.
template <typename T>
std::optional<long long> given(const std::optional<T>& value) {
    if (!value) return std::nullopt;
    return static_cast<long long>(*value);
}

const std::vector<NumberKey>& numberKeys() {
    using S = simulated::Scenario;
    // Built on the first call and shared by all later inputs.
    static const std::vector<NumberKey> keys = {
        {"port", kIntMin, kIntMax, 1001, [](const S& s) { return given<int>(s.port); }},
        {"second_port", kIntMin, kIntMax, std::nullopt,
         [](const S& s) { return given(s.secondPort); }},
        {"baud", 0, kIntMax, 0, [](const S& s) { return given<int>(s.baud); }},
        {"delay_ms", 0, 600000, 0, [](const S& s) { return given<std::uint32_t>(s.delayMs); }},
        {"call_ms", 0, 600000, 0, [](const S& s) { return given<std::uint32_t>(s.callMs); }},
        {"em_card", 0, kUint32Max, std::nullopt, [](const S& s) { return given(s.emCard); }},
        {"mifare_card", 0, kUint32Max, std::nullopt,
         [](const S& s) { return given(s.mifareCard); }},
        {"id_read_result", kIntMin, kIntMax, std::nullopt,
         [](const S& s) { return given(s.idReadResult); }},
        {"init_failures", 0, kIntMax, 0, [](const S& s) { return given<int>(s.initFailures); }},
        {"write_result", 0, 255, 1, [](const S& s) { return given<std::uint8_t>(s.writeResult); }},
    };
    return keys;
}

// Decimal with an optional sign, or hexadecimal digits after "0x".
std::optional<long long> numberOf(const std::string& text, long long minimum, long long maximum) {
    // "0x" with nothing after it does not count as hexadecimal: it is read as decimal and refused
    // at the 'x'.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    std::size_t i = hex ? 2 : 0;
    bool negative = false;
    // Only decimal takes a sign, so "0x-1" is refused at the '-' and "-0x10" at the 'x'.
    if (!hex && i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    // Refuses an empty value and a sign standing alone.
    if (i == text.size()) return std::nullopt;
    const long long base = hex ? 16 : 10;
    long long value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return std::nullopt;
        value = value * base + digit;
        // Testing after each digit keeps value at 4294967296 or less before the next
        // multiplication, so long long can't overflow however long the text is. Leading zeros do
        // no harm: "0007" is 7.
        if (value > kUint32Max + 1) return std::nullopt;  // outside every range
    }
    // The sign is applied before the range test, so "-5" is refused for a key whose minimum is 0,
    // while "-0" is accepted as 0.
    if (negative) value = -value;
    if (value < minimum || value > maximum) return std::nullopt;
    return value;
}

struct Line {
    std::string key;
    std::string value;
};

// Only the first '=' separates, so "photo_path = a=b" has the value "a=b". Blank lines, lines
// starting with '#' and lines without '=' are dropped.
std::vector<Line> keyLines(const std::string& text) {
    std::vector<Line> lines;
    std::size_t start = 0;
    bool first = true;
    while (start < text.size()) {
        std::size_t stop = text.find('\n', start);
        if (stop == std::string::npos) stop = text.size();
        std::string raw = text.substr(start, stop - start);
        // For a last line without a newline this goes one past the end, which ends the loop.
        start = stop + 1;
        // A UTF-8 mark counts only at the very start of the text; left in place it would become
        // part of the first key.
        if (first && raw.rfind("\xEF\xBB\xBF", 0) == 0) raw.erase(0, 3);
        first = false;
        const std::string line = stripped(raw);
        const std::size_t equals = line.find('=');
        if (line.empty() || line[0] == '#' || equals == std::string::npos) continue;
        lines.push_back(Line{stripped(line.substr(0, equals)), stripped(line.substr(equals + 1))});
    }
    return lines;
}

void checkNumbers(const std::string& text, const simulated::Scenario& scenario) {
    const std::vector<Line> lines = keyLines(text);
    for (const NumberKey& k : numberKeys()) {
        std::optional<long long> expected = k.defaultValue;
        for (const Line& line : lines) {
            if (line.key != k.key) continue;
            // A refused value leaves the earlier one standing: "baud = 9600" followed by "baud =
            // -1" still expects 9600.
            if (std::optional<long long> value = numberOf(line.value, k.minimum, k.maximum)) {
                expected = value;
            }
        }
        require(k.held(scenario) == expected, "a number key as read here");
    }
}

// Numbers are written in decimal whatever their form in the input, so "em_card = 0x10" becomes
// "em_card = 16". Absent optional values get no line, so that they stay absent after parsing.
std::string writtenBack(const simulated::Scenario& s) {
    std::string text;
    const auto put = [&text](const std::string& key, const std::string& value) {
        text += key + " = " + value + "\n";
    };
    for (const NumberKey& k : numberKeys()) {
        if (const std::optional<long long> value = k.held(s)) put(k.key, std::to_string(*value));
    }
    put("photo", s.photo == simulated::PhotoMode::kMissing ? "missing" : "write");
    if (s.photoPath) put("photo_path", *s.photoPath);
    put("id_unterminated", s.idUnterminated ? "1" : "0");
    put("lookup", s.lookupFails ? "fail" : "ok");
    for (const auto& field : s.identity) put(field.first, field.second);
    return text;
}

// Number keys are compared through the table, so a new row is covered here without a change; any
// other new field has to be added by hand to this comparison and to writtenBack.
bool sameScenario(const simulated::Scenario& a, const simulated::Scenario& b) {
    for (const NumberKey& k : numberKeys()) {
        if (k.held(a) != k.held(b)) return false;
    }
    return a.photo == b.photo && a.photoPath == b.photoPath &&
           a.idUnterminated == b.idUnterminated && a.lookupFails == b.lookupFails &&
           a.identity == b.identity;
}

// Standard error goes nowhere while the parser runs.
simulated::Scenario quietly(const std::string& text) {
    // Opened once and kept for the whole run.
    static const int nowhere = open("/dev/null", O_WRONLY);
    // The copy keeps the real standard error reachable while descriptor 2 points elsewhere.
    const int saved = dup(STDERR_FILENO);
    dup2(nowhere, STDERR_FILENO);
    simulated::Scenario scenario = simulated::parseScenario(text);
    dup2(saved, STDERR_FILENO);
    // Without this close, each call would leave one more descriptor open, and every input makes
    // two calls.
    close(saved);
    return scenario;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const simulated::Scenario scenario = quietly(text);
    // The numbers are checked against the reading made here; the other keys are covered only by
    // the round trip below.
    checkNumbers(text, scenario);
    require(sameScenario(quietly(writtenBack(scenario)), scenario),
            "the scenario written back parses the same");
    return 0;
}

#include "readers/simulated/scenario.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <sstream>

#include "host/ini_file.h"
#include "platform/platform.h"
#include "readers/simulated/identity_block.h"
#include "vendor/vrn_api.h"

namespace simulated {

namespace {

constexpr const char* kBlanks = " \t\r\n\f\v";

std::string trim(const std::string& text) { return host_ini::trim(text, kBlanks); }

// Decimal with an optional sign, or hexadecimal after "0x".
bool parseInteger(const std::string& text, long long minimum, long long maximum, long long& value) {
    if (text.empty()) return false;
    // A bare "0x" is too short to count as hexadecimal; it goes on as decimal and fails at the
    // 'x'.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    std::size_t i = hex ? 2 : 0;
    if (!hex && (text[i] == '-' || text[i] == '+')) ++i;
    if (i == text.size()) return false;
    // Each character is checked first because strtoll alone is more lenient: it would skip blanks
    // after the "0x", take a second sign and stop quietly at trailing text, so "12ab" would read
    // as 12.
    for (std::size_t j = i; j < text.size(); ++j) {
        const unsigned char c = static_cast<unsigned char>(text[j]);
        if (!(hex ? std::isxdigit(c) : std::isdigit(c))) return false;
    }
    char* end = nullptr;
    // strtoll reports overflow through errno and does not clear it on success, so an old error has
    // to be wiped before the call.
    errno = 0;
    const long long parsed = std::strtoll(text.c_str() + (hex ? 2 : 0), &end, hex ? 16 : 10);
    if (errno != 0) return false;
    if (parsed < minimum || parsed > maximum) return false;
    value = parsed;
    return true;
}

// Leaves target alone when the text is refused. The cast does not check anything, so the bounds
// passed in must fit T, as 0 to 255 does for the one-byte writeResult.
template <typename T>
bool setInteger(const std::string& text, long long minimum, long long maximum, T& target) {
    long long value = 0;
    if (!parseInteger(text, minimum, maximum, value)) return false;
    target = static_cast<T>(value);
    return true;
}

// A decimal fraction such as 0.5, from minimum to maximum.
bool setDecimal(const std::string& text, double minimum, double maximum, double& target) {
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos ||
        text.find('.') != text.rfind('.') || text == ".") {
        return false;
    }
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double value = 0;
    if (!(in >> value) || !in.eof() || value < minimum || value > maximum) return false;
    target = value;
    return true;
}

// Parses into a temporary first, so a refused value does not turn an absent optional into a
// present zero.
template <typename T>
bool setOptionalInteger(const std::string& text, long long minimum, long long maximum,
                        std::optional<T>& target) {
    T value{};
    if (!setInteger(text, minimum, maximum, value)) return false;
    target = value;
    return true;
}

// The match is exact, including case. The first word stands for false, so "lookup=fail" sets
// lookupFails to true.
bool setChoice(const std::string& text, const char* no, const char* yes, bool& target) {
    if (text == no) {
        target = false;
        return true;
    }
    if (text == yes) {
        target = true;
        return true;
    }
    return false;
}

constexpr long long kIntMin = -2147483647LL - 1;
constexpr long long kIntMax = 2147483647LL;
constexpr long long kUint32Max = 0xFFFFFFFFLL;
constexpr double kFastestReplay = 1000.0;

// apply returns false for a value the key does not take and then leaves the scenario as it was;
// parseScenario relies on this when it merely warns and goes on.
struct KeyRule {
    const char* key;
    const char* defaultValue;  // null: absent unless the scenario names it
    bool (*apply)(Scenario& scenario, const std::string& value);
};

// Every key but the identity fields, with its default as the scenario would
// write it. parseScenario applies the defaults first, then the file.
const KeyRule kKeys[] = {
    {"port", "1001",
     [](Scenario& s, const std::string& v) { return setInteger(v, kIntMin, kIntMax, s.port); }},
    {"second_port", nullptr,
     [](Scenario& s, const std::string& v) {
         return setOptionalInteger(v, kIntMin, kIntMax, s.secondPort);
     }},
    {"baud", "0",
     [](Scenario& s, const std::string& v) { return setInteger(v, 0, kIntMax, s.baud); }},
    {"delay_ms", "0",
     [](Scenario& s, const std::string& v) { return setInteger(v, 0, 600000, s.delayMs); }},
    {"call_ms", "0",
     [](Scenario& s, const std::string& v) { return setInteger(v, 0, 600000, s.callMs); }},
    {"em_card", nullptr,
     [](Scenario& s, const std::string& v) {
         return setOptionalInteger(v, 0, kUint32Max, s.emCard);
     }},
    {"mifare_card", nullptr,
     [](Scenario& s, const std::string& v) {
         return setOptionalInteger(v, 0, kUint32Max, s.mifareCard);
     }},
    {"photo", "write",
     [](Scenario& s, const std::string& v) {
         bool missing = false;
         if (!setChoice(v, "write", "missing", missing)) return false;
         s.photo = missing ? PhotoMode::kMissing : PhotoMode::kWrite;
         return true;
     }},
    {"photo_path", nullptr,
     [](Scenario& s, const std::string& v) {
         // Any text is accepted, so "photo_path=" gives a path that is present but empty, which
         // differs from leaving the key out.
         s.photoPath = v;
         return true;
     }},
    {"id_read_result", nullptr,
     [](Scenario& s, const std::string& v) {
         return setOptionalInteger(v, kIntMin, kIntMax, s.idReadResult);
     }},
    {"id_unterminated", "0",
     [](Scenario& s, const std::string& v) { return setChoice(v, "0", "1", s.idUnterminated); }},
    {"lookup", "ok",
     [](Scenario& s, const std::string& v) { return setChoice(v, "ok", "fail", s.lookupFails); }},
    {"init_failures", "0",
     [](Scenario& s, const std::string& v) { return setInteger(v, 0, kIntMax, s.initFailures); }},
    {"write_result", "1",
     [](Scenario& s, const std::string& v) { return setInteger(v, 0, 255, s.writeResult); }},
    {"cards_from_lookup", nullptr,
     [](Scenario& s, const std::string& v) {
         // The lower bound is 1 because lookups are counted from 1.
         return setOptionalInteger(v, 1, kIntMax, s.cardsFromLookup);
     }},
    {"cards_until_lookup", nullptr,
     [](Scenario& s, const std::string& v) {
         return setOptionalInteger(v, 1, kIntMax, s.cardsUntilLookup);
     }},
    {"replay", nullptr,
     [](Scenario& s, const std::string& v) {
         if (v.empty()) return false;
         s.replay = v;
         return true;
     }},
    {"replay_speed", "1",
     [](Scenario& s, const std::string& v) {
         return setDecimal(v, 0.0, kFastestReplay, s.replaySpeed);
     }},
};

// The pointer leads into the static table, so it stays valid; null means the key is unknown.
const KeyRule* findKey(const std::string& key) {
    for (const KeyRule& rule : kKeys) {
        if (key == rule.key) return &rule;
    }
    return nullptr;
}

bool isIdentityKey(const std::string& key) {
    for (const IdentityFieldRule& field : kIdentityFields) {
        if (key == field.key) return true;
    }
    return false;
}

void warn(int lineNumber, const std::string& line, const char* problem) {
    std::fprintf(stderr, "simulated reader: scenario line %d skipped (%s): %s\n", lineNumber,
                 problem, line.c_str());
}

}  // namespace

// The number field alone decides, by its presence and not its content: "id.number=" counts as a
// card, while a scenario with just a name does not.
bool Scenario::hasIdentityCard() const { return identity.count(id_key::kNumber) != 0; }

int Scenario::effectiveIdReadResult() const {
    // An explicit result wins even when no identity card lies on the reader.
    if (idReadResult) return *idReadResult;
    return hasIdentityCard() ? 1 : 0;
}

void Scenario::keepCardsForLookup(long long lookup) {
    const bool arrived = !cardsFromLookup || lookup >= *cardsFromLookup;
    const bool gone = cardsUntilLookup && lookup > *cardsUntilLookup;
    if (arrived && !gone) return;
    takeCardsAway();
}

void Scenario::takeCardsAway() {
    emCard.reset();
    mifareCard.reset();
    identity.clear();
}

bool isCardLookup(const char* entryName) {
    // Made a std::string so that == compares the text and not the pointers.
    const std::string name = entryName;
    return name == vendor::entryName(vendor::Entry::VRN_LookupCard) ||
           name == vendor::entryName(vendor::Entry::VRN_ReadMefire);
}

Scenario parseScenario(const std::string& text) {
    Scenario scenario;
    for (const KeyRule& rule : kKeys) {
        if (rule.defaultValue != nullptr) rule.apply(scenario, rule.defaultValue);
    }

    std::istringstream lines(text);
    std::string raw;
    int lineNumber = 0;
    while (std::getline(lines, raw)) {
        ++lineNumber;
        // A UTF-8 byte order mark would otherwise become part of the first key and make it
        // unknown. compare copes with lines shorter than three bytes.
        if (lineNumber == 1 && raw.compare(0, 3, "\xEF\xBB\xBF") == 0) raw.erase(0, 3);
        const std::string line = trim(raw);
        // '#' starts a comment just at the beginning of a line; further on it belongs to the
        // value.
        if (line.empty() || line[0] == '#') continue;
        // Splitting at the first '=' lets a value contain more of them: "photo_path=a=b" gives
        // "a=b".
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) {
            warn(lineNumber, line, "no '='");
            continue;
        }
        const std::string key = trim(line.substr(0, equals));
        const std::string value = trim(line.substr(equals + 1));
        // Identity keys have no rule in the table, so they are tested first and take any value.
        // When a key is repeated, the last accepted value stands.
        if (isIdentityKey(key)) {
            scenario.identity[key] = value;
        } else if (const KeyRule* rule = findKey(key)) {
            if (!rule->apply(scenario, value)) warn(lineNumber, line, "bad value");
        } else {
            warn(lineNumber, line, "unknown key");
        }
    }
    return scenario;
}

Scenario loadScenario(const std::string& path) {
    // A scenario that is no regular file (a FIFO, a device) reads as missing,
    // without waiting.
    return parseScenario(platform::regularFileContent(path).value_or(""));
}

}  // namespace simulated

// The scenario: what lies on the simulated reader and how it misbehaves,
// read from scenario.txt in the device folder at every call. README.md
// describes the keys.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace simulated {

enum class PhotoMode { kWrite, kMissing };

struct Scenario {
    int port = 0;
    std::optional<int> secondPort;  // a second cable of the same reader
    int baud = 0;                   // 0: any baud
    std::uint32_t delayMs = 0;
    // Each call stays inside the reader this long: another call that starts
    // meanwhile overlaps it.
    std::uint32_t callMs = 0;
    std::optional<std::uint32_t> emCard;
    std::optional<std::uint32_t> mifareCard;
    // Identity fields by scenario key ("id.name", ...), UTF-8 as written.
    std::map<std::string, std::string> identity;
    PhotoMode photo = PhotoMode::kWrite;
    // Present: this path goes into the block as it is and nothing is written.
    std::optional<std::string> photoPath;
    std::optional<int> idReadResult;  // absent: 1 with an identity card, else 0
    bool idUnterminated = false;
    bool lookupFails = false;
    int initFailures = 0;
    std::uint8_t writeResult = 0;
    // The cards lie on the reader only from this card lookup on and up to
    // that one (1-based, counted since the library was loaded); absent:
    // from the first, to the last.
    std::optional<long long> cardsFromLookup;
    std::optional<long long> cardsUntilLookup;
    // A recorded trace to answer from, call by call (replay.h); the
    // recorded durations are scaled by replaySpeed (0: no pause).
    std::optional<std::string> replay;
    double replaySpeed = 1.0;

    bool hasIdentityCard() const;
    int effectiveIdReadResult() const;
    bool acceptsBaud(int requested) const { return baud == 0 || baud == requested; }
    bool answersOn(int requested) const { return requested == port || secondPort == requested; }
    // Takes the cards away when the lookup with this number falls outside
    // the cards' window.
    void keepCardsForLookup(long long lookup);
    // No card lies on the reader any more.
    void takeCardsAway();
};

// Parses scenario text. A line that names no known key or carries a value
// the key does not take is reported on stderr and skipped, so the key keeps
// its default.
Scenario parseScenario(const std::string& text);

// Reads and parses the file; a missing file, or one that is no regular file
// (a FIFO, a device), gives the defaults.
Scenario loadScenario(const std::string& path);

// The entries that look for a card on the reader: each call is one card
// lookup of the cards' window.
bool isCardLookup(const char* entryName);

}  // namespace simulated

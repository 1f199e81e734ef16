// The reader's settings from section Config of the device configuration
// file, shared by every reader object of the process.
#pragma once

#include <cstdint>
#include <string>

namespace vorn {

struct ReaderSettings {
    std::int32_t ComPort;        // first COM port searched; the opened port once open
    std::int32_t ComBaud;        // baud rate of every VRN_Init
    std::int32_t BeepTime;       // beep length after a read; low byte used
    std::int32_t HaveEM;         // EM cards read when 1
    std::int32_t HaveMefire;     // Mifare cards read when 1
    std::int32_t Have2ID;        // identity cards read when 1
    std::int32_t AwaysReset;     // reset after the card attempts when non-zero
    std::int32_t AwaysTime;      // pause before a typed read, ms
    std::int32_t ResetBeforeOP;  // reset before an IC read when non-zero
    std::int32_t RestTime;       // pause after every read attempt, ms
    std::int32_t RestTimeOK;     // pause after a card was found, ms
};

// One key of section Config with its default, in the order the loader reads.
struct SettingKey {
    const char* key;
    std::int32_t defaultValue;
    std::int32_t ReaderSettings::*field;
};

extern const SettingKey kReaderSettingKeys[11];

ReaderSettings& readerSettings();

// HaveEM, HaveMefire and Have2ID switch their card kind on only at exactly 1.
inline bool readingEnabled(std::int32_t setting) { return setting == 1; }

// Reads every key of the table into readerSettings(); always 0.
int loadReaderSettings(const std::string& configFile);

}  // namespace vorn

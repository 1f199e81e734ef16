// Every key the plug-in reads from the device configuration file, as one
// table, and the reader's settings from section Config.
#pragma once

#include <cstdint>
#include <string>

namespace vorn {

// The fields carry the names of their keys.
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

enum class ReadWhen {
    EveryInitialisation,
    OncePerLoad,  // at the first use, then kept until the plug-in unloads
};

// One key of the configuration file. Keys of ReaderSettings name their
// field; the others are read on their own where they are used.
struct Setting {
    const char* section;
    const char* key;
    std::int32_t defaultValue;
    ReadWhen when;
    std::int32_t ReaderSettings::*field;  // null: read on its own
};

enum SettingId {
    kComPort,
    kComBaud,
    kBeepTime,
    kHaveEM,
    kHaveMefire,
    kHave2ID,
    kAwaysReset,
    kAwaysTime,
    kResetBeforeOP,
    kRestTime,
    kRestTimeOK,
    kFixedPort,         // [port] fix: -1 searches
    kBeepEnabled,       // [Config] beep-enabled
    kReadEventEnabled,  // [common] notify_2nd_read_event
    kLogLevel,          // [log] level: 0 off
    kSettingCount,
};

// Indexed by SettingId.
extern const Setting kSettings[kSettingCount];

// The unsigned answer of the host's INI reader for one key.
unsigned int readSetting(SettingId id, const std::string& configFile);

// Reads every key of ReaderSettings, in table order, storing each value as
// read: nothing is validated or clamped.
void loadReaderSettings(const std::string& configFile, ReaderSettings& settings);

// HaveEM, HaveMefire and Have2ID switch their card kind on only at exactly 1.
inline bool readingEnabled(std::int32_t setting) { return setting == 1; }

}  // namespace vorn

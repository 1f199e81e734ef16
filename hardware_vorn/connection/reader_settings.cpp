#include "hardware_vorn/connection/reader_settings.h"

#include "host/hardware.h"

namespace vorn {

namespace {
constexpr const char* kConfigSection = "Config";
}

const SettingKey kReaderSettingKeys[11] = {
    {"ComPort", 1, &ReaderSettings::ComPort},
    {"ComBaud", 115200, &ReaderSettings::ComBaud},
    {"BeepTime", 3, &ReaderSettings::BeepTime},
    {"HaveEM", 1, &ReaderSettings::HaveEM},
    {"HaveMefire", 1, &ReaderSettings::HaveMefire},
    {"Have2ID", 1, &ReaderSettings::Have2ID},
    {"AwaysReset", 0, &ReaderSettings::AwaysReset},
    {"AwaysTime", 0, &ReaderSettings::AwaysTime},
    {"ResetBeforeOP", 0, &ReaderSettings::ResetBeforeOP},
    {"RestTime", 0, &ReaderSettings::RestTime},
    {"RestTimeOK", 100, &ReaderSettings::RestTimeOK},
};

ReaderSettings& readerSettings() {
    static ReaderSettings settings{};
    return settings;
}

int loadReaderSettings(const std::string& configFile) {
    ReaderSettings& settings = readerSettings();
    for (const SettingKey& key : kReaderSettingKeys) {
        // Stored as read: the unsigned answer's bit pattern, unvalidated.
        settings.*key.field = static_cast<std::int32_t>(
            kelGetPrivateProfileInt(kConfigSection, key.key, key.defaultValue, configFile));
    }
    return 0;
}

}  // namespace vorn

#include "hardware_vorn/connection/reader_settings.h"

#include "hardware_vorn/diagnostics/plugin_log.h"
#include "host/vorn_binding.h"

namespace vorn {

namespace {
constexpr const char* kConfigSection = "Config";
constexpr const char* kPortSection = "port";
constexpr const char* kCommonSection = "common";
constexpr const char* kLogSection = "log";
constexpr ReadWhen kEvery = ReadWhen::EveryInitialisation;
constexpr ReadWhen kOnce = ReadWhen::OncePerLoad;
}  // namespace

// The array size catches a surplus row, but a forgotten one would compile as null pointers, and
// two swapped rows would read each other's key.
const Setting kSettings[kSettingCount] = {
    {kConfigSection, "ComPort", 1, kEvery, &ReaderSettings::ComPort},
    {kConfigSection, "ComBaud", 115200, kEvery, &ReaderSettings::ComBaud},
    {kConfigSection, "BeepTime", 3, kEvery, &ReaderSettings::BeepTime},
    {kConfigSection, "HaveEM", 1, kEvery, &ReaderSettings::HaveEM},
    {kConfigSection, "HaveMefire", 1, kEvery, &ReaderSettings::HaveMefire},
    {kConfigSection, "Have2ID", 1, kEvery, &ReaderSettings::Have2ID},
    {kConfigSection, "AwaysReset", 0, kEvery, &ReaderSettings::AwaysReset},
    {kConfigSection, "AwaysTime", 0, kEvery, &ReaderSettings::AwaysTime},
    {kConfigSection, "ResetBeforeOP", 0, kEvery, &ReaderSettings::ResetBeforeOP},
    {kConfigSection, "RestTime", 0, kEvery, &ReaderSettings::RestTime},
    {kConfigSection, "RestTimeOK", 100, kEvery, &ReaderSettings::RestTimeOK},
    {kPortSection, "fix", -1, kEvery, nullptr},
    {kConfigSection, "beep-enabled", 1, kOnce, nullptr},
    {kCommonSection, "notify_2nd_read_event", 1, kOnce, nullptr},
    {kLogSection, "level", 0, kEvery, nullptr},
};

unsigned int readSetting(SettingId id, const std::string& configFile) {
    const Setting& s = kSettings[id];
    const unsigned int value = binding::profileInt(s.section, s.key, s.defaultValue, configFile);
    log::note(log::Level::Decisions, "setting", "section", s.section, "key", s.key, "value",
              static_cast<std::int32_t>(value));
    return value;
}

void loadReaderSettings(const std::string& configFile, ReaderSettings& settings) {
    for (int id = 0; id < kSettingCount; ++id) {
        const Setting& s = kSettings[id];
        // Rows without a field must be passed over, since writing through a null member pointer is
        // undefined.
        if (s.field == nullptr) continue;
        // Stored as read: the unsigned answer's bit pattern.
        settings.*s.field =
            static_cast<std::int32_t>(readSetting(static_cast<SettingId>(id), configFile));
    }
}

}  // namespace vorn

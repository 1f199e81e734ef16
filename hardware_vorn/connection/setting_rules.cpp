/*
 * Pairs settings with a test for values the reader takes otherwise than written, a function giving
 * what it takes instead, and the texts that warn and advise. settingRule looks a row up by its id.
 * Call applies before takenAs, whose result holds only for values that applies accepts. Nothing
 * here reads the configuration file or alters a setting.
 */
#include "hardware_vorn/connection/setting_rules.h"

#include <iterator>

#include "hardware_vorn/connection/port_discovery.h"
#include "hardware_vorn/diagnostics/plugin_log.h"

namespace vorn {

namespace {

// Marks a text that vorn-host translates where it shows it; the module
// itself carries only the English.
constexpr const char* N_(const char* english) { return english; }

constexpr std::int32_t kLowByte = 0xFF;
constexpr auto kLastLevel = static_cast<std::int32_t>(log::Level::Steps);
constexpr const char* kSwitchAdvice = N_("write 1 to read these cards, 0 not to");
constexpr const char* kPauseAdvice = N_("write 0 or a number of milliseconds");

// A value such as 2 leaves the card kind off, because readingEnabled compares with exactly 1.
bool notASwitch(std::int32_t value) { return value != 0 && value != 1; }
std::int32_t off(std::int32_t) { return 0; }
constexpr const char* kOnlyOneSwitchesOn = N_(": only exactly 1 switches this card kind on");

bool negative(std::int32_t value) { return value < 0; }
std::int32_t noPause(std::int32_t) { return 0; }
constexpr const char* kPauseIs = N_(": a negative pause is {1} ms");

// Follows comSearchStart: 0 is kept as a starting port, while -1 and 17 both start at 1.
bool outsideComPorts(std::int32_t value) { return value < 0 || value > kLastComPort; }
std::int32_t firstComPort(std::int32_t) { return kFirstComPort; }

// Only this one value stops tryFixedPorts before it tries a port; 17 or 1001 is still tried.
bool unusablePort(std::int32_t value) { return value == kUnusableFixedPort; }

bool outsideLevels(std::int32_t value) { return value < 0 || value > kLastLevel; }
// Meant for values outside the range only: -2 gives 0 and 7 gives kLastLevel, but so would an
// in-range 1.
std::int32_t nearestLevel(std::int32_t value) { return value < 0 ? 0 : kLastLevel; }

bool outsideByte(std::int32_t value) { return value < 0 || value > kLowByte; }
// Masks the unsigned bit pattern, so 300 becomes 44 and -1 becomes 255.
std::int32_t lowByte(std::int32_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) & kLowByte);
}

}  // namespace

// Searched by id, not indexed by it, so the order is free, but a second row for the same id would
// never be found.
const SettingRule kSettingRules[] = {
    {kComPort, outsideComPorts, firstComPort,
     N_(" is outside 0..{2}: the COM search starts at port {1} (with fix set, it is tried first "
        "as written)"),
     N_("write the reader's COM port 1..16; USB ports are searched first anyway"), nullptr},
    {kBeepTime, outsideByte, lowByte, N_(": only the low byte counts, it beeps as {1}"),
     N_("write 0..255"), nullptr},
    {kHaveEM, notASwitch, off, kOnlyOneSwitchesOn, kSwitchAdvice, kSwitchAdvice},
    {kHaveMefire, notASwitch, off, kOnlyOneSwitchesOn, kSwitchAdvice, kSwitchAdvice},
    {kHave2ID, notASwitch, off, kOnlyOneSwitchesOn, kSwitchAdvice, kSwitchAdvice},
    {kAwaysTime, negative, noPause, kPauseIs, kPauseAdvice, nullptr},
    {kRestTime, negative, noPause, kPauseIs, kPauseAdvice, nullptr},
    {kRestTimeOK, negative, noPause, kPauseIs, kPauseAdvice, nullptr},
    {kFixedPort, unusablePort, off, N_(": no port is ever tried (message 130)"),
     N_("remove fix to search every port, or write the reader's port"), nullptr},
    {kLogLevel, outsideLevels, nearestLevel, N_(": read as level {1}"),
     N_("write 0 (off), 1 (failures), 2 (decisions) or 3 (every step)"), nullptr},
};

const std::size_t kSettingRuleCount = std::size(kSettingRules);

const SettingRule* settingRule(SettingId id) {
    for (const SettingRule& rule : kSettingRules) {
        if (rule.id == id) return &rule;
    }
    return nullptr;
}

}  // namespace vorn

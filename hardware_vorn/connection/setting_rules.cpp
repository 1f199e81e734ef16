#include "hardware_vorn/connection/setting_rules.h"

#include <iterator>

#include "hardware_vorn/connection/port_discovery.h"
#include "hardware_vorn/diagnostics/plugin_log.h"

namespace vorn {

namespace {

constexpr std::int32_t kLowByte = 0xFF;
constexpr auto kLastLevel = static_cast<std::int32_t>(log::Level::Steps);
constexpr const char* kSwitchAdvice = "write 1 to read these cards, 0 not to";

bool notASwitch(std::int32_t value) { return value != 0 && value != 1; }
std::int32_t off(std::int32_t) { return 0; }
std::string onlyOneSwitchesOn(std::int32_t) {
    return ": only exactly 1 switches this card kind on";
}

bool negative(std::int32_t value) { return value < 0; }
std::int32_t noPause(std::int32_t) { return 0; }
std::string pauseIs(std::int32_t taken) {
    return ": a negative pause is " + std::to_string(taken) + " ms";
}

bool outsideComPorts(std::int32_t value) { return value < 0 || value > kLastComPort; }
std::int32_t firstComPort(std::int32_t) { return kFirstComPort; }
std::string searchStartsAt(std::int32_t taken) {
    return " is outside 0.." + std::to_string(kLastComPort) + ": the COM search starts at port " +
           std::to_string(taken) + " (with fix set, it is tried first as written)";
}

bool unusablePort(std::int32_t value) { return value == kUnusableFixedPort; }
std::string noPortTried(std::int32_t) { return ": no port is ever tried (message 130)"; }

bool outsideLevels(std::int32_t value) { return value < 0 || value > kLastLevel; }
std::int32_t nearestLevel(std::int32_t value) { return value < 0 ? 0 : kLastLevel; }
std::string readAsLevel(std::int32_t taken) { return ": read as level " + std::to_string(taken); }

bool outsideByte(std::int32_t value) { return value < 0 || value > kLowByte; }
std::int32_t lowByte(std::int32_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) & kLowByte);
}
std::string beepsAs(std::int32_t taken) {
    return ": only the low byte counts, it beeps as " + std::to_string(taken);
}

constexpr const char* kPauseAdvice = "write 0 or a number of milliseconds";

}  // namespace

const SettingRule kSettingRules[] = {
    {kComPort, outsideComPorts, firstComPort, searchStartsAt,
     "write the reader's COM port 1..16; USB ports are searched first anyway", nullptr},
    {kBeepTime, outsideByte, lowByte, beepsAs, "write 0..255", nullptr},
    {kHaveEM, notASwitch, off, onlyOneSwitchesOn, kSwitchAdvice, kSwitchAdvice},
    {kHaveMefire, notASwitch, off, onlyOneSwitchesOn, kSwitchAdvice, kSwitchAdvice},
    {kHave2ID, notASwitch, off, onlyOneSwitchesOn, kSwitchAdvice, kSwitchAdvice},
    {kAwaysTime, negative, noPause, pauseIs, kPauseAdvice, nullptr},
    {kRestTime, negative, noPause, pauseIs, kPauseAdvice, nullptr},
    {kRestTimeOK, negative, noPause, pauseIs, kPauseAdvice, nullptr},
    {kFixedPort, unusablePort, off, noPortTried,
     "remove fix to search every port, or write the reader's port", nullptr},
    {kLogLevel, outsideLevels, nearestLevel, readAsLevel,
     "write 0 (off), 1 (failures), 2 (decisions) or 3 (every step)", nullptr},
};

const std::size_t kSettingRuleCount = std::size(kSettingRules);

const SettingRule* settingRule(SettingId id) {
    for (const SettingRule& rule : kSettingRules) {
        if (rule.id == id) return &rule;
    }
    return nullptr;
}

}  // namespace vorn

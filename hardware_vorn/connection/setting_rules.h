// What the reader makes of a setting's value where that is not the value as
// written: the rules that a site check (vorn-host doctor) warns by. They sit
// beside the settings table so that a change of how the reader takes a value
// and of what the check says of it are one change; tests/plugin compares
// each rule's claim with the reader's own behaviour. Not part of the module.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "hardware_vorn/connection/reader_settings.h"

namespace vorn {

struct SettingRule {
    SettingId id;
    // The reader takes this value otherwise than as written.
    bool (*applies)(std::int32_t value);
    // What it takes such a value as: the card kind's switch (1 on, 0 off),
    // the pause in ms, the beep length, the log level, the first COM port
    // searched, or the fixed port tried (0: none).
    std::int32_t (*takenAs)(std::int32_t value);
    // The warning after "<value> (<source>)": {1} stands for what the value
    // is taken as, {2} for the last COM port. The texts are English; vorn-host
    // translates them where it shows them.
    const char* claim;
    const char* advice;
    // For a text that does not read as a number; null: write the number alone.
    const char* unreadAdvice;
};

extern const SettingRule kSettingRules[];
extern const std::size_t kSettingRuleCount;

// The rule of a setting; null when the reader takes every value as written.
const SettingRule* settingRule(SettingId id);

}  // namespace vorn

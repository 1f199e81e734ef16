// Each setting rule's claim against what the reader's own code does with the
// value: a rule that says more or less than the reader does is caught here.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <vector>

#include "hardware_vorn/connection/port_discovery.h"
#include "hardware_vorn/connection/reader_settings.h"
#include "hardware_vorn/connection/setting_rules.h"
#include "hardware_vorn/connection/vendor_api.h"
#include "hardware_vorn/diagnostics/plugin_log.h"
#include "hardware_vorn/reading/card_lookup.h"
#include "hardware_vorn/reading/pauses.h"
#include "recorders.h"

namespace {

using vorn::SettingId;

const std::int32_t kValues[] = {INT_MIN, -1000, -5,   -1,   0,     1,      2,      3,
                                4,       15,    16,   17,   255,   256,    300,    999,
                                1000,    1001,  1016, 1017, 65535, 115200, INT_MAX};

std::vector<int> initCalls;

VRN_BOOL VRN_CALL refusingInit(int port, int) {
    initCalls.push_back(port);
    return 0;
}

// The fixed port that the reader tries after the configured one; 0 when it
// tries none.
std::int32_t fixedPortTried(std::int32_t fixedPort) {
    constexpr int kConfigured = 3;
    vorn::VendorApi api;
    api.entries[static_cast<int>(vendor::Entry::VRN_Init)] =
        reinterpret_cast<platform::Entry>(&refusingInit);
    initCalls.clear();
    vorn::tryFixedPorts(api, vorn::OwnClaims{}, kConfigured, fixedPort, 9600);
    return initCalls.size() == 2 ? initCalls.back() : 0;
}

std::int32_t pausedFor(std::int32_t setting) {
    vorn_test::SleepRecorder recorder;
    vorn::pause(setting);
    return recorder.sleeps.size() == 1 ? static_cast<std::int32_t>(recorder.sleeps[0]) : -1;
}

std::int32_t beepLength(std::int32_t setting) {
    vorn::ReaderSettings settings{};
    settings.BeepTime = setting;
    return vorn::successBeepLength(settings);
}

// What the reader's code takes a value of each ruled setting as, in the
// terms of SettingRule::takenAs.
const std::map<SettingId, std::function<std::int32_t(std::int32_t)>> kReaderTakes = {
    {vorn::kComPort, vorn::comSearchStart},
    {vorn::kBeepTime, beepLength},
    {vorn::kHaveEM, [](std::int32_t v) { return vorn::readingEnabled(v) ? 1 : 0; }},
    {vorn::kHaveMefire, [](std::int32_t v) { return vorn::readingEnabled(v) ? 1 : 0; }},
    {vorn::kHave2ID, [](std::int32_t v) { return vorn::readingEnabled(v) ? 1 : 0; }},
    {vorn::kAwaysTime, pausedFor},
    {vorn::kRestTime, pausedFor},
    {vorn::kRestTimeOK, pausedFor},
    {vorn::kFixedPort, fixedPortTried},
    {vorn::kLogLevel,
     [](std::int32_t v) { return static_cast<std::int32_t>(vorn::log::levelFromSetting(v)); }},
};

// Where the reader starts or stops taking each ruled setting as written:
// every rule is tried on both sides of each.
const std::map<SettingId, std::vector<std::int32_t>> kEdges = {
    {vorn::kComPort, {0, vorn::kLastComPort}},
    {vorn::kBeepTime, {0, 255}},
    {vorn::kHaveEM, {0, 1}},
    {vorn::kHaveMefire, {0, 1}},
    {vorn::kHave2ID, {0, 1}},
    {vorn::kAwaysTime, {0}},
    {vorn::kRestTime, {0}},
    {vorn::kRestTimeOK, {0}},
    {vorn::kFixedPort, {vorn::kUnusableFixedPort}},
    {vorn::kLogLevel, {0, static_cast<std::int32_t>(vorn::log::Level::Steps)}},
};

std::vector<std::int32_t> valuesTried(SettingId id) {
    std::vector<std::int32_t> values(std::begin(kValues), std::end(kValues));
    for (const std::int32_t edge : kEdges.at(id)) {
        if (edge > INT_MIN) values.push_back(edge - 1);
        values.push_back(edge);
        if (edge < INT_MAX) values.push_back(edge + 1);
    }
    return values;
}

// A value that no rule applies to is taken as written; a rule applies only
// to a value the reader takes otherwise, so a value taken as written is
// never warned of.
TEST(SettingRulesTest, EachRuleSaysWhatTheReaderTakesAValueAsAndPassesOnlyWhatItTakesAsWritten) {
    for (std::size_t i = 0; i < vorn::kSettingRuleCount; ++i) {
        const vorn::SettingRule& rule = vorn::kSettingRules[i];
        const char* key = vorn::kSettings[rule.id].key;
        const auto reader = kReaderTakes.find(rule.id);
        ASSERT_NE(reader, kReaderTakes.end())
            << key << " has a rule but nothing to compare it with";
        ASSERT_EQ(kEdges.count(rule.id), 1u) << key << " has a rule but no edges to try";
        for (const std::int32_t value : valuesTried(rule.id)) {
            const std::int32_t expected = rule.applies(value) ? rule.takenAs(value) : value;
            EXPECT_EQ(reader->second(value), expected) << key << "=" << value;
            if (rule.applies(value)) {
                EXPECT_NE(rule.takenAs(value), value) << key << "=" << value << " is warned of";
            }
        }
    }
}

}  // namespace

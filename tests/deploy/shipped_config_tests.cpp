// The package's config.ini: every key the plug-in reads, at the plug-in's
// own default, and no key that it does not read.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <utility>

#include "hardware_vorn/connection/reader_settings.h"
#include "host/ini_file.h"

namespace {

host_ini::IniDocument shippedConfig() {
    std::optional<host_ini::IniDocument> document = host_ini::readIniFile(VORN_SHIPPED_CONFIG);
    EXPECT_TRUE(document.has_value()) << VORN_SHIPPED_CONFIG;
    return document.value_or(host_ini::IniDocument{});
}

TEST(ShippedConfig, HoldsEveryKeyAtItsDefault) {
    const host_ini::IniDocument config = shippedConfig();
    for (const vorn::Setting& setting : vorn::kSettings) {
        const std::optional<std::string> value =
            host_ini::lookup(config, setting.section, setting.key);
        ASSERT_TRUE(value.has_value()) << "[" << setting.section << "] " << setting.key;
        EXPECT_EQ(static_cast<std::int32_t>(host_ini::parseIntValue(*value)), setting.defaultValue)
            << "[" << setting.section << "] " << setting.key << "=" << *value;
    }
}

TEST(ShippedConfig, HoldsNoOtherKey) {
    std::set<std::pair<std::string, std::string>> known;
    for (const vorn::Setting& setting : vorn::kSettings) {
        known.emplace(host_ini::foldName(setting.section), host_ini::foldName(setting.key));
    }
    for (const host_ini::IniSection& section : shippedConfig().sections) {
        for (const host_ini::IniEntry& entry : section.entries) {
            EXPECT_EQ(
                known.count({host_ini::foldName(section.name), host_ini::foldName(entry.key)}), 1u)
                << "[" << section.name << "] " << entry.key;
        }
    }
}

}  // namespace

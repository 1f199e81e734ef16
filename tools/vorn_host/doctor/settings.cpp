// The check of each setting of the plug-in's table: the value in effect, its
// source, and a warning where the reader takes it otherwise than written (the
// plug-in's setting rules).
#include <algorithm>
#include <optional>

#include "hardware_vorn/connection/port_discovery.h"
#include "hardware_vorn/connection/reader_settings.h"
#include "hardware_vorn/connection/setting_rules.h"
#include "host/ini_file.h"
#include "platform/tooling.h"
#include "tools/vorn_host/config_fix/meant_value.h"
#include "tools/vorn_host/doctor/check.h"
#include "tools/vorn_host/doctor/config_text.h"
#include "tools/vorn_host/doctor/site_files.h"
#include "tools/vorn_host/translations/translation.h"

namespace vorn_host {

namespace {

constexpr const char* kDefaultSource = "default";

// The full-width forms of the text, "３ ＝"; empty when it has none.
std::string fullWidthIn(const std::string& written) {
    std::vector<std::string> forms;
    config_fix::asciiForFullWidth(written, &forms);
    return fullWidthForms(forms);
}

void checkSetting(DoctorContext& c, vorn::SettingId id) {
    const vorn::Setting& setting = vorn::kSettings[id];
    SettingSeen seen;
    seen.section = setting.section;
    seen.key = setting.key;
    // Read as the reader reads it.
    const auto value = c.facts.configBlocks
                           ? static_cast<std::int32_t>(setting.defaultValue)
                           : static_cast<std::int32_t>(vorn::readSetting(id, c.configPath));
    seen.value = value;
    // The text from the same reader as the value: the system's own where
    // it has one. A FIFO or a device is never opened: the host would read
    // no setting from it, if it did not wait for ever.
    const std::optional<std::string> text =
        c.facts.configBlocks ? std::nullopt
                             : host_ini::profileValue(c.configPath, setting.section, setting.key);
    const bool fromFile = text && !text->empty();
    seen.text = fromFile ? platform::cp936ToUtf8(*text) : "";
    seen.source = fromFile ? shown(absoluteHostPath(c.configPath)) : kDefaultSource;
    c.report.settings.push_back(seen);

    const std::string check = tr("setting [{1}] {2}", {setting.section, setting.key});
    const std::string shown = tr(fromFile ? N_("{1} ({2})") : N_("{1} (default)"),
                                 {std::to_string(value), configFileName()});
    const std::string written = std::string(setting.key) + "=" + seen.text;
    const vorn::SettingRule* rule = vorn::settingRule(id);
    if (fromFile && !config_fix::readsAsWritten(*text, value)) {
        // The rules' texts are marked in their own file and translated here.
        // The number doctor --fix writes, from the same rule.
        const std::optional<std::int32_t> meant = config_fix::meantValue(id, *text);
        c.add(
            check, Verdict::Warn, tr("{1} reads as {2}", {written, std::to_string(value)}),
            !meant ? tr(rule->unreadAdvice)
            : fullWidthIn(*text).empty()
                ? tr("write the number alone, e.g. {1}={2}", {setting.key, std::to_string(*meant)})
                : tr("write the number alone in ASCII, e.g. {1}={2}: {3} is full-width",
                     {setting.key, std::to_string(*meant), fullWidthIn(*text)}));
        return;
    }
    if (rule != nullptr && rule->applies(value)) {
        const std::string claim = tr(rule->claim, {std::to_string(rule->takenAs(value)),
                                                   std::to_string(vorn::kLastComPort)});
        c.add(check, Verdict::Warn, shown + claim, tr(rule->advice));
        return;
    }
    c.add(check, Verdict::Ok, shown);
}

}  // namespace

void checkSettings(DoctorContext& c) {
    for (int id = 0; id < vorn::kSettingCount; ++id) {
        checkSetting(c, static_cast<vorn::SettingId>(id));
    }
}

}  // namespace vorn_host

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
#include "tools/vorn_host/doctor/check.h"
#include "tools/vorn_host/doctor/config_text.h"
#include "tools/vorn_host/doctor/site_files.h"
#include "tools/vorn_host/translations/translation.h"

namespace vorn_host {

namespace {

constexpr const char* kDefaultSource = "default";

// The text is a plain decimal number that the reader takes as itself.
bool readsAsWritten(const std::string& text, std::int32_t value) {
    std::string digits = trimmed(text);
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) digits.erase(0, 1);
    if (digits.empty() || digits.size() > 10 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    return std::stoll(trimmed(text)) == value;
}

bool isPlainNumber(const std::string& text) {
    const std::size_t digits = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    return text.size() > digits && text.size() - digits <= 10 &&
           std::all_of(text.begin() + static_cast<std::ptrdiff_t>(digits), text.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// The number a setting's warning suggests, from what the site wrote (code
// page 936): "3 ;comment" gives 3, "115,200" 115200, "COM3" and the
// full-width "３" 3; the default when the text holds no plain number.
std::string exampleValue(const std::string& written, std::int64_t defaultValue) {
    std::string text = asciiForFullWidth(written, nullptr);
    text = text.substr(0, text.find_first_of(";#"));
    text.erase(std::remove_if(text.begin(), text.end(),
                              [](char c) { return c == ',' || c == ' ' || c == '\t' || c == '_'; }),
               text.end());
    if (text.size() > 3 && host_ini::foldName(text.substr(0, 3)) == host_ini::foldName("COM")) {
        text.erase(0, 3);
    }
    return isPlainNumber(text) ? text : std::to_string(defaultValue);
}

// " (３ is a full-width digit)" where the text has full-width forms.
std::string fullWidthNote(const std::string& written) {
    std::vector<std::string> forms;
    asciiForFullWidth(written, &forms);
    return forms.empty() ? std::string() : tr(" ({1} is not ASCII)", {fullWidthNamed(forms)});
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
    if (fromFile && !readsAsWritten(*text, value)) {
        // The rules' texts are marked in their own file and translated here.
        c.add(check, Verdict::Warn, tr("{1} reads as {2}", {written, std::to_string(value)}),
              rule != nullptr && rule->unreadAdvice != nullptr
                  ? tr(rule->unreadAdvice)
                  : tr("write the number alone, e.g. {1}={2}",
                       {setting.key, exampleValue(*text, setting.defaultValue)}) +
                        fullWidthNote(*text));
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

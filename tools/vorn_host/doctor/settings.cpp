// The check of each setting of the plug-in's table: the value in effect, its
// source, and a warning where the reader takes it otherwise than written.
#include <algorithm>
#include <optional>

#include "hardware_vorn/connection/port_discovery.h"
#include "hardware_vorn/connection/reader_settings.h"
#include "hardware_vorn/diagnostics/plugin_log.h"
#include "host/ini_file.h"
#include "platform/tooling.h"
#include "tools/vorn_host/doctor/check.h"
#include "tools/vorn_host/doctor/site_files.h"

namespace vorn_host {

namespace {

constexpr const char* kDefaultSource = "default";
constexpr int kNoRegistryPort = 1000;
constexpr unsigned kLowByte = 0xFF;

// How a setting is read by the reader, for the warnings about its value.
enum class SettingKind { Number, Port, Beep, Enable, Pause, FixedPort, LogLevel };

// How the reader takes each key of its settings table, for the warnings
// about its value.
struct KindOfSetting {
    vorn::SettingId id;
    SettingKind kind;
};

constexpr KindOfSetting kSettingKinds[] = {
    {vorn::kComPort, SettingKind::Port},        {vorn::kBeepTime, SettingKind::Beep},
    {vorn::kHaveEM, SettingKind::Enable},       {vorn::kHaveMefire, SettingKind::Enable},
    {vorn::kHave2ID, SettingKind::Enable},      {vorn::kAwaysTime, SettingKind::Pause},
    {vorn::kRestTime, SettingKind::Pause},      {vorn::kRestTimeOK, SettingKind::Pause},
    {vorn::kFixedPort, SettingKind::FixedPort}, {vorn::kLogLevel, SettingKind::LogLevel},
};

SettingKind kindOf(int id) {
    for (const KindOfSetting& k : kSettingKinds) {
        if (k.id == id) return k.kind;
    }
    return SettingKind::Number;
}

std::string trimmed(const std::string& text) { return host_ini::trim(text, " \t\r\n\v\f"); }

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

// The number a setting's warning suggests, from what the site wrote:
// "3 ;comment" gives 3, "115,200" gives 115200; the default when the text
// holds no plain number.
std::string exampleValue(const std::string& written, std::int64_t defaultValue) {
    std::string text = written.substr(0, written.find_first_of(";#"));
    text.erase(std::remove_if(text.begin(), text.end(),
                              [](char c) { return c == ',' || c == ' ' || c == '\t' || c == '_'; }),
               text.end());
    return isPlainNumber(text) ? text : std::to_string(defaultValue);
}

void checkSetting(DoctorContext& c, int id, const std::optional<host_ini::IniDocument>& file) {
    const vorn::Setting& rule = vorn::kSettings[id];
    SettingSeen seen;
    seen.section = rule.section;
    seen.key = rule.key;
    // Read as the reader reads it.
    const auto value = c.facts.configBlocks ? static_cast<std::int32_t>(rule.defaultValue)
                                            : static_cast<std::int32_t>(vorn::readSetting(
                                                  static_cast<vorn::SettingId>(id), c.configPath));
    seen.value = value;
    const std::optional<std::string> text =
        file ? host_ini::lookup(*file, rule.section, rule.key) : std::nullopt;
    const bool fromFile = text && !text->empty();
    seen.text = fromFile ? platform::cp936ToUtf8(*text) : "";
    seen.source = fromFile ? shown(absoluteHostPath(c.configPath)) : kDefaultSource;
    c.report.settings.push_back(seen);

    const std::string check = std::string("setting [") + rule.section + "] " + rule.key;
    const std::string shown = std::to_string(value) + (fromFile ? " (config.ini)" : " (default)");
    const std::string written = std::string(rule.key) + "=" + seen.text;
    if (fromFile && !readsAsWritten(*text, value)) {
        c.add(check, Verdict::Warn, written + " reads as " + std::to_string(value),
              kindOf(id) == SettingKind::Enable
                  ? "write 1 to read these cards, 0 not to"
                  : "write the number alone, e.g. " + std::string(rule.key) + "=" +
                        exampleValue(*text, rule.defaultValue));
        return;
    }
    const SettingKind kind = kindOf(id);
    switch (kind) {
        case SettingKind::Enable:
            if (value != 0 && value != 1) {
                c.add(check, Verdict::Warn, shown + ": only exactly 1 switches this card kind on",
                      "write 1 to read these cards, 0 not to");
                return;
            }
            break;
        case SettingKind::Port:
            if (value < 0 || value > vorn::kLastComPort) {
                c.add(check, Verdict::Warn,
                      shown + " is outside 0.." + std::to_string(vorn::kLastComPort) +
                          ": the COM search starts at port 1 (with fix set, it is tried first as "
                          "written)",
                      "write the reader's COM port 1..16; USB ports are searched first anyway");
                return;
            }
            break;
        case SettingKind::FixedPort:
            if (value == kNoRegistryPort) {
                c.add(check, Verdict::Warn, shown + ": no port is ever tried (message 130)",
                      "remove fix to search every port, or write the reader's port");
                return;
            }
            break;
        case SettingKind::Pause:
            if (value < 0) {
                c.add(check, Verdict::Warn, shown + ": a negative pause waits without end",
                      "write 0 or a number of milliseconds");
                return;
            }
            break;
        case SettingKind::LogLevel:
            if (value < 0 || value > static_cast<std::int32_t>(vorn::log::Level::Steps)) {
                c.add(check, Verdict::Warn,
                      shown + ": read as level " +
                          std::to_string(static_cast<int>(vorn::log::levelFromSetting(value))),
                      "write 0 (off), 1 (failures), 2 (decisions) or 3 (every step)");
                return;
            }
            break;
        case SettingKind::Beep:
            if (value < 0 || static_cast<unsigned>(value) > kLowByte) {
                c.add(check, Verdict::Warn,
                      shown + ": only the low byte counts, it beeps as " +
                          std::to_string(static_cast<unsigned>(value) & kLowByte),
                      "write 0..255");
                return;
            }
            break;
        default:
            break;
    }
    c.add(check, Verdict::Ok, shown);
}

}  // namespace

void checkSettings(DoctorContext& c) {
    // A FIFO or a device is never opened: the host would read no setting
    // from it, if it did not wait for ever.
    const std::optional<host_ini::IniDocument> file =
        c.facts.configBlocks ? std::nullopt : host_ini::readIniFile(c.configPath);
    for (int id = 0; id < vorn::kSettingCount; ++id) checkSetting(c, id, file);
}

}  // namespace vorn_host

#include "tools/vorn_host/doctor.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "hardware_vorn/connection/port_discovery.h"
#include "hardware_vorn/connection/reader_settings.h"
#include "hardware_vorn/diagnostics/plugin_log.h"
#include "hardware_vorn/messages.h"
#include "host/hardware.h"
#include "host/ini_file.h"
#include "platform/console.h"
#include "platform/library_probe.h"
#include "platform/platform.h"
#include "platform/tooling.h"
#include "tools/vorn_host/library_file.h"
#include "tools/vorn_host/plugin_session.h"
#include "vendor/vrn_api.h"

namespace vorn_host {

namespace {

namespace fs = std::filesystem;

constexpr const char* kConfigFile = "config.ini";
constexpr const char* kVendorLibrary = "ThirdInOne.dll";
constexpr const char* kWriteProbe = "vorn-doctor.tmp";
constexpr const char* kDefaultSource = "default";
constexpr std::size_t kLineIssuesShown = 5;
constexpr std::size_t kShownLineLength = 40;
constexpr int kNoRegistryPort = 1000;
constexpr unsigned kLowByte = 0xFF;
constexpr const char* kTracingAdvice =
    "to see each port's answer, put the tracing ThirdInOne.dll in its place (see "
    "docs/troubleshooting.md, \"Seeing each port's answer\")";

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

std::string shownLine(const std::string& line) {
    std::string shown = platform::cp936ToUtf8(line.substr(0, kShownLineLength));
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    }
    return line.size() > kShownLineLength ? shown + "..." : shown;
}

std::string portName(int port) {
    if (port >= vorn::kFirstUsbPort && port <= vorn::kLastUsbPort) {
        return "USB port " + std::to_string(port - vorn::kFirstUsbPort + 1) + " (" +
               std::to_string(port) + ")";
    }
    if (port >= vorn::kFirstComPort && port <= vorn::kLastComPort) {
        return "COM" + std::to_string(port);
    }
    return "port " + std::to_string(port);
}

std::optional<std::string> readWholeFile(const std::string& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string fileHeader(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string header(kModuleHeaderBytes, '\0');
    file.read(&header[0], static_cast<std::streamsize>(header.size()));
    header.resize(static_cast<std::size_t>(std::max<std::streamsize>(file.gcount(), 0)));
    return header;
}

// The kind of module this program is: what its loader takes.
ModuleKind runningKind() {
    ModuleKind kind = moduleKindOf(
        fileHeader(platform::modulePathOf(reinterpret_cast<const void*>(&runningKind))));
    kind.library = true;  // described as the library it can load
    return kind;
}

bool folderIsWritable(const std::string& folder) {
    const std::string probe =
        folder + static_cast<char>(fs::path::preferred_separator) + kWriteProbe;
    {
        std::ofstream file(probe, std::ios::binary);
        if (!file || !(file << "x")) return false;
    }
    std::error_code ignored;
    fs::remove(probe, ignored);
    return true;
}

class Doctor {
  public:
    explicit Doctor(Session& session) : s_(session) {}

    ExitCode run();

  private:
    void add(const std::string& check, Verdict verdict, const std::string& detail,
             const std::string& advice = {}) {
        report_.lines.push_back({check, verdict, detail, advice});
    }
    bool checkHost(FolderChange& folder);
    void checkDeviceFolder();
    void checkConfigFile();
    void checkConfigLines(const std::string& text);
    void checkPhotoFolder();
    void checkSettings();
    void checkSetting(int id, const std::optional<host_ini::IniDocument>& file);
    void checkLog();
    void checkVendorLibrary();
    void checkInitialisation();
    ExitCode finish();

    Session& s_;
    DoctorReport report_;
    std::string configPath_;     // as the host names it, relative
    bool unsafeToLoad_ = false;  // a cut-short library may crash the loader
};

ExitCode Doctor::run() {
    FolderChange folder;
    configPath_ = deviceFolderPath(s_.options.folder) + "\\" + kConfigFile;
    if (checkHost(folder)) {
        // The steps in the order a site is set up; an interrupt ends them.
        void (Doctor::*const steps[])() = {&Doctor::checkDeviceFolder,  &Doctor::checkConfigFile,
                                           &Doctor::checkPhotoFolder,   &Doctor::checkSettings,
                                           &Doctor::checkLog,           &Doctor::checkVendorLibrary,
                                           &Doctor::checkInitialisation};
        for (auto step : steps) {
            if (platform::interruptRequested()) break;
            (this->*step)();
        }
    }
    return finish();
}

bool Doctor::checkHost(FolderChange& folder) {
    const std::string reason = setUpHost(s_.options, folder);
    if (!reason.empty()) {
        add("host", Verdict::Fail, reason,
            "--root names the folder that holds hardware" + std::string(1, '\\') +
                "<folder>\\ and img\\; --translations a readable table file");
        return false;
    }
    add("root folder", Verdict::Ok, platform::nativePath(platform::currentDirectory()));
    return true;
}

void Doctor::checkDeviceFolder() {
    const std::string path = absoluteHostPath(deviceFolderPath(s_.options.folder));
    std::error_code error;
    if (fs::is_directory(path, error)) {
        add("device folder", Verdict::Ok, path);
    } else {
        add("device folder", Verdict::Fail, path + " not found",
            "create it with ThirdInOne.dll and config.ini, or name the right one with --folder");
    }
}

void Doctor::checkConfigFile() {
    const std::string path = absoluteHostPath(configPath_);
    const std::optional<std::string> text = readWholeFile(path);
    if (!text) {
        add(kConfigFile, Verdict::Warn, path + " not found: every setting takes its default",
            "put the site's config.ini there if the reader needs other settings");
        return;
    }
    add(kConfigFile, Verdict::Ok, path);
    checkConfigLines(*text);
}

// Lines that the reader never reads, though they look like settings.
void Doctor::checkConfigLines(const std::string& text) {
    std::vector<std::string> issues;
    std::vector<std::pair<std::string, int>> seen;  // "section/key" folded, first line
    std::string section;
    bool inSection = false;
    std::size_t start = 0;
    for (int number = 1; start <= text.size(); ++number) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = trimmed(text.substr(start, end - start));
        start = end + 1;
        const std::string where = "line " + std::to_string(number) + " ";
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            const std::size_t close = line.find(']');
            if (close == std::string::npos) {
                issues.push_back(where + "'" + shownLine(line) + "' has no ']': ignored");
                continue;
            }
            section = trimmed(line.substr(1, close - 1));
            inSection = true;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos || trimmed(line.substr(0, equals)).empty()) {
            issues.push_back(where + "'" + shownLine(line) + "' is not key=value: ignored");
            continue;
        }
        const std::string key = trimmed(line.substr(0, equals));
        if (!inSection) {
            issues.push_back(where + "'" + shownLine(line) +
                             "' stands before any [section]: ignored");
            continue;
        }
        const bool known = std::any_of(
            std::begin(vorn::kSettings), std::end(vorn::kSettings), [&](const vorn::Setting& s) {
                return host_ini::foldName(s.section) == host_ini::foldName(section) &&
                       host_ini::foldName(s.key) == host_ini::foldName(key);
            });
        if (!known) {
            issues.push_back(where + "[" + shownLine(section) + "] " + shownLine(key) +
                             " is not a setting of this reader: not read");
            continue;
        }
        const std::string name = host_ini::foldName(section) + "/" + host_ini::foldName(key);
        const auto earlier = std::find_if(seen.begin(), seen.end(),
                                          [&](const auto& entry) { return entry.first == name; });
        if (earlier != seen.end()) {
            issues.push_back(where + shownLine(key) + " again: the first, on line " +
                             std::to_string(earlier->second) + ", counts");
        } else {
            seen.emplace_back(name, number);
        }
    }
    for (std::size_t i = 0; i < issues.size() && i < kLineIssuesShown; ++i) {
        add(kConfigFile, Verdict::Warn, issues[i], "");
    }
    if (issues.size() > kLineIssuesShown) {
        add(kConfigFile, Verdict::Warn,
            std::to_string(issues.size() - kLineIssuesShown) + " more lines like these");
    }
    if (!issues.empty()) {
        report_.lines.back().advice =
            "write each setting as Key=number under its [section]: [Config], [port] or [common]";
    }
}

void Doctor::checkPhotoFolder() {
    const std::string path = absoluteHostPath(kPhotoFolder);
    std::error_code error;
    if (!fs::is_directory(path, error)) {
        add("img folder", Verdict::Warn, path + " not found: identity photos cannot be handed over",
            "create it beside hardware\\, writable by the host (vorn-host creates it for its "
            "commands, a host may not)");
    } else if (!folderIsWritable(path)) {
        add("img folder", Verdict::Fail, path + " is not writable: identity photos are lost",
            "let the host's user write to it");
    } else {
        add("img folder", Verdict::Ok, path + ", writable");
    }
}

void Doctor::checkSettings() {
    const std::optional<host_ini::IniDocument> file = host_ini::readIniFile(configPath_);
    for (int id = 0; id < vorn::kSettingCount; ++id) checkSetting(id, file);
}

void Doctor::checkSetting(int id, const std::optional<host_ini::IniDocument>& file) {
    const vorn::Setting& rule = vorn::kSettings[id];
    SettingSeen seen;
    seen.section = rule.section;
    seen.key = rule.key;
    // Read as the reader reads it.
    const auto value =
        static_cast<std::int32_t>(vorn::readSetting(static_cast<vorn::SettingId>(id), configPath_));
    seen.value = value;
    const std::optional<std::string> text =
        file ? host_ini::lookup(*file, rule.section, rule.key) : std::nullopt;
    const bool fromFile = text && !text->empty();
    seen.text = fromFile ? platform::cp936ToUtf8(*text) : "";
    seen.source = fromFile ? absoluteHostPath(configPath_) : kDefaultSource;
    report_.settings.push_back(seen);

    const std::string check = std::string("setting [") + rule.section + "] " + rule.key;
    const std::string shown = std::to_string(value) + (fromFile ? " (config.ini)" : " (default)");
    const std::string written = std::string(rule.key) + "=" + seen.text;
    if (fromFile && !readsAsWritten(*text, value)) {
        add(check, Verdict::Warn, written + " reads as " + std::to_string(value),
            kindOf(id) == SettingKind::Enable
                ? "write 1 to read these cards, 0 not to"
                : "write the number alone, e.g. " + std::string(rule.key) + "=" +
                      std::to_string(rule.defaultValue));
        return;
    }
    const SettingKind kind = kindOf(id);
    switch (kind) {
        case SettingKind::Enable:
            if (value != 0 && value != 1) {
                add(check, Verdict::Warn, shown + ": only exactly 1 switches this card kind on",
                    "write 1 to read these cards, 0 not to");
                return;
            }
            break;
        case SettingKind::Port:
            if (value < 0 || value > vorn::kLastComPort) {
                add(check, Verdict::Warn,
                    shown + " is outside 0.." + std::to_string(vorn::kLastComPort) +
                        ": the COM search starts at port 1 (with fix set, it is tried first as "
                        "written)",
                    "write the reader's COM port 1..16; USB ports are searched first anyway");
                return;
            }
            break;
        case SettingKind::FixedPort:
            if (value == kNoRegistryPort) {
                add(check, Verdict::Warn, shown + ": no port is ever tried (message 130)",
                    "remove fix to search every port, or write the reader's port");
                return;
            }
            break;
        case SettingKind::Pause:
            if (value < 0) {
                add(check, Verdict::Warn, shown + ": a negative pause waits without end",
                    "write 0 or a number of milliseconds");
                return;
            }
            break;
        case SettingKind::LogLevel:
            if (value < 0 || value > static_cast<std::int32_t>(vorn::log::Level::Steps)) {
                add(check, Verdict::Warn,
                    shown + ": read as level " +
                        std::to_string(static_cast<int>(vorn::log::levelFromSetting(value))),
                    "write 0 (off), 1 (failures), 2 (decisions) or 3 (every step)");
                return;
            }
            break;
        case SettingKind::Beep:
            if (value < 0 || static_cast<unsigned>(value) > kLowByte) {
                add(check, Verdict::Warn,
                    shown + ": only the low byte counts, it beeps as " +
                        std::to_string(static_cast<unsigned>(value) & kLowByte),
                    "write 0..255");
                return;
            }
            break;
        default:
            break;
    }
    add(check, Verdict::Ok, shown);
}

// Where the plug-in's own log goes at the level configured.
void Doctor::checkLog() {
    const vorn::log::Level level = vorn::log::levelFromSetting(
        static_cast<std::int32_t>(vorn::readSetting(vorn::kLogLevel, configPath_)));
    const std::string folder = absoluteHostPath(deviceFolderPath(s_.options.folder));
    const std::string shown = "level " + std::to_string(static_cast<int>(level)) + " (" +
                              vorn::log::levelName(level) + ")";
    if (level == vorn::log::Level::Off) {
        add("log", Verdict::Ok, shown + ": no log file is written");
    } else if (!folderIsWritable(folder)) {
        add("log", Verdict::Warn, shown + ", but " + folder + " is not writable: no log is written",
            "let the host's user write to the device folder, or set [log] level=0");
    } else {
        const std::string file =
            folder + static_cast<char>(fs::path::preferred_separator) + vorn::log::kFileName;
        add("log", Verdict::Ok,
            shown + ": written to " + file + " at each initialisation, the one before kept as " +
                vorn::log::kPreviousFileName);
    }
}

void Doctor::checkVendorLibrary() {
    const std::string path =
        absoluteHostPath(deviceFolderPath(s_.options.folder) + "\\" + kVendorLibrary);
    std::error_code error;
    if (!fs::is_regular_file(path, error)) {
        add(kVendorLibrary, Verdict::Fail, path + " not found",
            "copy the reader maker's ThirdInOne.dll into the device folder");
        return;
    }
    const ModuleKind kind = moduleKindOf(fileHeader(path));
    const ModuleKind running = runningKind();
    if (!loadableBeside(kind, running)) {
        add(kVendorLibrary, Verdict::Fail,
            path + " is " + describeModule(kind) + "; this host loads " + describeModule(running),
            "put the reader maker's ThirdInOne.dll for this host there: " +
                describeModule(running));
        return;
    }
    const std::uint64_t size = fs::file_size(path, error);
    const std::optional<std::uint64_t> declared = declaredFileSize(fileHeader(path));
    if (!error && declared && size < *declared) {
        add(kVendorLibrary, Verdict::Fail,
            path + " is cut short: " + std::to_string(size) + " bytes, its header needs " +
                std::to_string(*declared),
            "copy it again from the maker's package");
        unsafeToLoad_ = true;
        return;
    }
    add(kVendorLibrary, Verdict::Ok, path + " is " + describeModule(kind));
    const platform::LibraryProbe probe = platform::probeLibrary(path);
    if (probe.handle == nullptr) {
        add(kVendorLibrary, Verdict::Fail, "the system loader refused it: " + probe.reason,
            "a library it needs may be missing beside it or on the system path, or the file is "
            "damaged");
        return;
    }
    std::string missing;
    for (const char* name : vendor::kEntryNames) {
        if (platform::findEntry(probe.handle, name) == nullptr) {
            missing += (missing.empty() ? "" : ", ") + std::string(name);
        }
    }
    platform::releaseLibrary(probe.handle);
    if (!missing.empty()) {
        add(kVendorLibrary, Verdict::Fail, "loads, but lacks " + missing,
            "this is not a ThirdInOne.dll for this reader, or an old one: get the maker's current "
            "library");
        return;
    }
    add(kVendorLibrary, Verdict::Ok,
        "loads, all " + std::to_string(vendor::kEntryCount) + " entries found");
}

void Doctor::checkInitialisation() {
    if (unsafeToLoad_) {
        add("initialisation", Verdict::Fail,
            "not tried: loading a cut-short ThirdInOne.dll may crash the host",
            "mend what the ThirdInOne.dll lines say");
        return;
    }
    const std::size_t before = s_.observed.messages.size();
    PluginModule plugin;
    const std::string reason = bringUpReader(s_.options, plugin);
    if (reason.empty()) {
        IHardware& device = *plugin.device();
        add("initialisation", Verdict::Ok, portName(device.openPort) + " opened");
        device.terminate();
        return;
    }
    std::optional<int> code;
    for (std::size_t i = before; i < s_.observed.messages.size(); ++i) {
        if (s_.observed.messages[i].code) code = s_.observed.messages[i].code;
    }
    if (code == vorn::messageCode(vorn::MessageId::OpenPortFailed)) {
        add("initialisation", Verdict::Fail, "message 130: the reader answered on no port",
            "check the reader's cable and power, and ComPort, fix and ComBaud above; " +
                std::string(kTracingAdvice));
    } else if (code == vorn::messageCode(vorn::MessageId::LoadLibraryFailed)) {
        add("initialisation", Verdict::Fail,
            "message 43: ThirdInOne.dll could not be bound (see above)",
            "mend what the ThirdInOne.dll lines say");
    } else {
        add("initialisation", Verdict::Fail, reason);
    }
}

ExitCode Doctor::finish() {
    report_.interrupted = platform::interruptRequested();
    s_.output.doctor(report_);
    if (report_.interrupted) return ExitCode::Interrupted;
    return report_.count(Verdict::Fail) == 0 ? ExitCode::Ok : ExitCode::InitFailed;
}

}  // namespace

ExitCode runDoctor(Session& session) { return Doctor(session).run(); }

}  // namespace vorn_host

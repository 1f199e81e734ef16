/*
 * Checks a reader's installation from the folders up to a real initialisation, and gathers one
 * report of verdicts with advice. Doctor's steps run in a fixed order because later ones rely on
 * what earlier ones found: a config.ini that could block, or a library that could crash or loop,
 * keeps the initialisation from being tried. A failed step does not stop the ones after it, but a
 * failed host setup or an interrupt does. The report is handed to the session's output in each
 * case, and the exit code follows from its failures.
 */
#include "tools/vorn_host/doctor.h"

#include <algorithm>
#include <cstdio>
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
#include "readers/tracing/mark.h"
#include "readers/tracing/settings.h"
#include "tools/vorn_host/doctor_checks.h"
#include "tools/vorn_host/module_file/module_kind.h"
#include "tools/vorn_host/plugin_session.h"
#include "tools/vorn_host/port_scan.h"
#include "vendor/vrn_api.h"

namespace vorn_host {

namespace {

using module_file::declaredFileSize;
using module_file::describeModule;
using module_file::kModuleHeaderBytes;
using module_file::loadableBeside;
using module_file::ModuleKind;
using module_file::moduleKindOf;

// folderIsWritable overwrites and then deletes a file of this name, so it must be one that nothing
// else in the probed folders uses.
constexpr const char* kWriteProbe = "vorn-doctor.tmp";
constexpr const char* kDefaultSource = "default";
constexpr std::size_t kLineIssuesShown = 5;
constexpr std::size_t kShownLineLength = 40;
constexpr int kNoRegistryPort = 1000;
constexpr unsigned kLowByte = 0xFF;
constexpr const char* kRealLibraryCheck = "real library";
constexpr const char* kPortsAdvice =
    "run vorn-host ports to see which port answers at which baud; to see each call of the "
    "host, put the tracing ThirdInOne.dll in its place (see docs/troubleshooting.md, "
    "\"Seeing each port's answer\")";

// What a library is to the site, for the lines about it.
struct LibraryRole {
    // Names the library at the start of its report lines and in the reason for not trying the
    // initialisation.
    const char* check;
    // Given when the path holds no regular file; the other failures of checkLibrary carry advice
    // of their own.
    const char* missingAdvice;
};

constexpr LibraryRole kMakersLibrary = {
    kVendorLibrary, "copy the reader maker's ThirdInOne.dll into the device folder"};
constexpr LibraryRole kRealLibrary = {
    kRealLibraryCheck,
    "put the maker's ThirdInOne.dll there, or name where it is in tracing.ini ([trace] "
    "library=...)"};

// How a setting is read by the reader, for the warnings about its value.
enum class SettingKind { Number, Port, Beep, Enable, Pause, FixedPort, LogLevel };

// How the reader takes each key of its settings table, for the warnings
// about its value.
struct KindOfSetting {
    vorn::SettingId id;
    SettingKind kind;
};

// A setting left out here counts as a plain Number: its text is still compared with the value
// read, but no range is checked. A new setting with limits needs both an entry here and a case in
// checkSetting.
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
    // One sign is allowed, then one to ten digits and nothing else: "+5" read as 5 passes, "5 ms"
    // does not. The limit of ten digits keeps stoll within its range, and a number too large for
    // 32 bits, such as 3000000000, then fails the comparison with value.
    std::string digits = trimmed(text);
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) digits.erase(0, 1);
    if (digits.empty() || digits.size() > 10 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    return std::stoll(trimmed(text)) == value;
}

std::string shownLine(const std::string& line) {
    // The cut is made on the line's own bytes, before the conversion to UTF-8, and the dots are
    // added when the line was longer than that. Control characters such as a tab inside the line
    // become '?', so that they cannot disturb the report.
    std::string shown = platform::cp936ToUtf8(line.substr(0, kShownLineLength));
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    }
    return line.size() > kShownLineLength ? shown + "..." : shown;
}

// The file checks take system paths through the platform's narrow calls,
// which read them as the system does (std::filesystem reads narrow names as
// UTF-8 on Windows), and never wait on a FIFO.
std::optional<std::string> readWholeFile(const std::string& path) {
    return platform::regularFileContent(path);
}

std::string fileHeader(const std::string& path) {
    // A file that cannot be read gives an empty header, which is then judged like any other
    // header.
    return platform::regularFilePrefix(path, kModuleHeaderBytes).value_or("");
}

// The kind of module this program is: what its loader takes.
ModuleKind runningKind() {
    // The address of this very function leads to the file it was loaded from, so the kind is read
    // from the running program's own header and not assumed from how it was built.
    ModuleKind kind = moduleKindOf(
        fileHeader(platform::modulePathOf(reinterpret_cast<const void*>(&runningKind))));
    kind.library = true;  // described as the library it can load
    return kind;
}

std::optional<std::uint64_t> fileSize(const std::string& path) {
    // Opened at its end, so the position is the size. A file that does not open gives no value,
    // which the caller must keep apart from a size of 0.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = file ? static_cast<std::streamoff>(file.tellg()) : -1;
    return size >= 0 ? std::optional<std::uint64_t>(size) : std::nullopt;
}

bool folderIsWritable(const std::string& folder) {
    const std::string probe = platform::joinPath(folder, kWriteProbe);
    {
        // The inner block closes the file before it is removed, since Windows does not delete a
        // file that is still open in this way. Writing one byte tests more than the right to
        // create a file.
        std::ofstream file(probe, std::ios::binary);
        if (!file || !(file << "x")) return false;
    }
    std::remove(probe.c_str());
    return true;
}

// One object serves one run: the report and the flags below only build up and are never reset. The
// session is held by reference and must outlive it.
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
    // The checks of one library as the plug-in loads it; true when it loads
    // with every entry. isTracing tells whether it carries the tracing mark.
    bool checkLibrary(const LibraryRole& role, const std::string& path, bool& isTracing);
    void checkRealLibrary(const std::string& tracingPath);
    void checkInitialisation();
    ExitCode finish();

    Session& s_;
    DoctorReport report_;
    // Joined with a backslash as the host writes it. Checks that look at the file itself turn it
    // into a system path with absoluteHostPath first.
    std::string configPath_;  // as the host names it, relative
    // Why an initialisation could crash or hang the host, and what to do;
    // empty when it is safe to try.
    std::string notTried_;
    std::string notTriedAdvice_;
    bool configBlocks_ = false;  // config.ini is a FIFO or a device: opening it may wait
    bool realMissing_ = false;   // the tracing library has no working real library
};

ExitCode Doctor::run() {
    // Declared here and not in checkHost, so that it lives until the last step and finish are
    // done.
    FolderChange folder;
    configPath_ = deviceFolderPath(s_.options.folder) + "\\" + kConfigFile;
    if (checkHost(folder)) {
        // The steps in the order a site is set up; an interrupt ends them.
        void (Doctor::*const steps[])() = {&Doctor::checkDeviceFolder,  &Doctor::checkConfigFile,
                                           &Doctor::checkPhotoFolder,   &Doctor::checkSettings,
                                           &Doctor::checkLog,           &Doctor::checkVendorLibrary,
                                           &Doctor::checkInitialisation};
        for (auto step : steps) {
            // Looked at between steps, so a step that has begun runs to its end and its lines are
            // in the report.
            if (platform::interruptRequested()) break;
            (this->*step)();
        }
    }
    return finish();
}

bool Doctor::checkHost(FolderChange& folder) {
    // An empty reason means that the host is set up. Otherwise no step runs, as the paths they
    // check depend on it.
    const std::string reason = setUpHost(s_.options, folder);
    if (!reason.empty()) {
        // Two causes need different advice: a folder or argument that the system's code page
        // cannot express is mended in Windows or by renaming, anything else by the options given.
        const bool codePage = !platform::currentDirectoryOutsideCodePage().empty() ||
                              !platform::argumentOutsideCodePage().empty();
        add("host", Verdict::Fail, reason,
            codePage ? "on Windows set the system locale (\"Language for non-Unicode programs\") "
                       "to one whose code page holds the name, e.g. Chinese (936), or rename "
                       "the folder"
                     : "--root names the folder that holds hardware" + std::string(1, '\\') +
                           "<folder>\\ and img\\; --translations a readable table file");
        return false;
    }
    add("root folder", Verdict::Ok, shown(platform::currentDirectory()));
    return true;
}

void Doctor::checkDeviceFolder() {
    const std::string path = absoluteHostPath(deviceFolderPath(s_.options.folder));
    if (platform::directoryExists(path)) {
        add("device folder", Verdict::Ok, shown(path));
        return;
    }
    // A common slip is to start one folder too deep. When rootAbove finds such a folder the advice
    // names it for --root, otherwise it is to create the device folder or name another.
    const std::string above = rootAbove(deviceFolderPath(s_.options.folder));
    add("device folder", Verdict::Fail, shown(path) + " not found",
        above.empty()
            ? "create it with ThirdInOne.dll and config.ini, or name the right one with --folder"
            : "the folder above holds hardware\\: run with --root " + shown(above) +
                  " (vorn-host in the package's tools folder is one below the host folder)");
}

void Doctor::checkConfigFile() {
    const std::string path = absoluteHostPath(configPath_);
    const std::string shape = shapeOf(path);
    // An empty shape means that nothing is there, which is left to the read below. What remains
    // here is something in the file's place that is no regular file.
    if (!shape.empty() && !isRegularFile(path)) {
        // A folder cannot make an open wait, so it is a warning and the defaults apply. Anything
        // else here may block, so it fails, and the flag and the reason set below keep
        // checkSettings and checkInitialisation from opening it.
        configBlocks_ = shape != "a folder";
        if (configBlocks_) {
            notTried_ = "the host would open config.ini, which may wait for ever";
            notTriedAdvice_ = "mend what the config.ini line says";
        }
        add(kConfigFile, configBlocks_ ? Verdict::Fail : Verdict::Warn,
            shown(path) + " is " + shape + ", not a file: " +
                (configBlocks_ ? "a host that opens it may wait for ever"
                               : "every setting takes its default"),
            "remove it and put the site's config.ini file there");
        return;
    }
    const std::optional<std::string> text = readWholeFile(path);
    if (!text) {
        add(kConfigFile, Verdict::Warn, shown(path) + " not found: every setting takes its default",
            "put the site's config.ini there if the reader needs other settings");
        return;
    }
    add(kConfigFile, Verdict::Ok, shown(path));
    const std::vector<DoctorLine> encoding = configEncodingLines(kConfigFile, *text);
    report_.lines.insert(report_.lines.end(), encoding.begin(), encoding.end());
    // A file in another encoding reads as no lines the host knows; the line
    // above says so once.
    if (isAnsiText(*text)) checkConfigLines(withoutByteOrderMark(*text));
}

// Lines that the reader never reads, though they look like settings.
void Doctor::checkConfigLines(const std::string& text) {
    // Issues are gathered first and reported at the end, so that a badly broken file does not
    // flood the report.
    std::vector<std::string> issues;
    std::vector<std::pair<std::string, int>> seen;  // "section/key" folded, first line
    std::string section;
    bool inSection = false;
    std::size_t start = 0;
    // The last line may lack a line end: end is then the text's size, and start moves one past it,
    // which ends the loop. After a final line end one more empty line is seen and skipped.
    for (int number = 1; start <= text.size(); ++number) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = trimmed(text.substr(start, end - start));
        start = end + 1;
        const std::string where = "line " + std::to_string(number) + " ";
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            const std::size_t close = line.find(']');
            // A header without its bracket changes nothing here: the lines below it are still
            // judged under the section before it.
            if (close == std::string::npos) {
                issues.push_back(where + "'" + shownLine(line) + "' has no ']': ignored");
                continue;
            }
            // What follows the bracket is dropped, so "[ Config ] x" gives "Config".
            section = trimmed(line.substr(1, close - 1));
            inSection = true;
            continue;
        }
        const std::size_t equals = line.find('=');
        // A line such as "=5" has the sign but no key, and is reported like one without the sign.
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
        // Section and key must match the same table entry, so a known key under the wrong section
        // is reported as unknown. Both sides are folded, as the name for the duplicate test is.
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
    // With 8 issues the first 5 are shown, then one line says that 3 more are like them.
    for (std::size_t i = 0; i < issues.size() && i < kLineIssuesShown; ++i) {
        add(kConfigFile, Verdict::Warn, issues[i], "");
    }
    if (issues.size() > kLineIssuesShown) {
        add(kConfigFile, Verdict::Warn,
            std::to_string(issues.size() - kLineIssuesShown) + " more lines like these");
    }
    if (!issues.empty()) {
        // The advice is the same for all of them, so it is hung on the last line alone. As issues
        // is not empty, the report's last line is one of those just added.
        report_.lines.back().advice =
            "write each setting as Key=number under its [section]: [Config], [port] or [common]";
    }
}

void Doctor::checkPhotoFolder() {
    const std::string path = absoluteHostPath(kPhotoFolder);
    // Something other than a folder in this place must be told apart from a missing one: no folder
    // can be created until it is gone. That is a failure, while a missing folder is a warning,
    // because vorn-host can create it for its own commands.
    const std::string shape = shapeOf(path);
    if (!shape.empty() && !platform::directoryExists(path)) {
        add("img folder", Verdict::Fail,
            shown(path) + " is " + shape + ", not a folder: identity photos cannot be handed over",
            "remove or rename it, and create the folder img there, writable by the host");
    } else if (!platform::directoryExists(path)) {
        add("img folder", Verdict::Warn,
            shown(path) + " not found: identity photos cannot be handed over",
            "create it beside hardware\\, writable by the host (vorn-host creates it for its "
            "commands, a host may not)");
    } else if (!folderIsWritable(path)) {
        add("img folder", Verdict::Fail, shown(path) + " is not writable: identity photos are lost",
            "let the host's user write to it");
    } else {
        add("img folder", Verdict::Ok, shown(path) + ", writable");
    }
}

void Doctor::checkSettings() {
    // A FIFO or a device is never opened: the host would read no setting
    // from it, if it did not wait for ever.
    const std::optional<host_ini::IniDocument> file =
        configBlocks_ ? std::nullopt : host_ini::readIniFile(configPath_);
    // The loop's number is both the SettingId and the index in kSettings, so the report lists the
    // settings in the table's order.
    for (int id = 0; id < vorn::kSettingCount; ++id) checkSetting(id, file);
}

// Sets two readings of one setting side by side: the value that the plug-in's own readSetting
// gives, and the text that stands in the file. A warning comes from the two disagreeing or from a
// value out of its range, and one setting gives at most one line.
void Doctor::checkSetting(int id, const std::optional<host_ini::IniDocument>& file) {
    const vorn::Setting& rule = vorn::kSettings[id];
    SettingSeen seen;
    seen.section = rule.section;
    seen.key = rule.key;
    // Read as the reader reads it.
    const auto value = configBlocks_ ? static_cast<std::int32_t>(rule.defaultValue)
                                     : static_cast<std::int32_t>(vorn::readSetting(
                                           static_cast<vorn::SettingId>(id), configPath_));
    seen.value = value;
    const std::optional<std::string> text =
        file ? host_ini::lookup(*file, rule.section, rule.key) : std::nullopt;
    // A key with nothing after the sign, as in "ComPort=", is shown as a default and not as a
    // value from the file.
    const bool fromFile = text && !text->empty();
    seen.text = fromFile ? platform::cp936ToUtf8(*text) : "";
    seen.source = fromFile ? shown(absoluteHostPath(configPath_)) : kDefaultSource;
    // Stored before any of the returns below, so the report's table of settings is complete
    // whatever the warnings are.
    report_.settings.push_back(seen);

    const std::string check = std::string("setting [") + rule.section + "] " + rule.key;
    // From here on this name hides the function shown used a few lines above, so a path must be
    // formatted before this line.
    const std::string shown = std::to_string(value) + (fromFile ? " (config.ini)" : " (default)");
    const std::string written = std::string(rule.key) + "=" + seen.text;
    // Tested before the ranges, because a value that was misread says nothing about what the site
    // meant. "ComPort=3x" is reported with the number that came of it, whatever that number is.
    if (fromFile && !readsAsWritten(*text, value)) {
        add(check, Verdict::Warn, written + " reads as " + std::to_string(value),
            kindOf(id) == SettingKind::Enable
                ? "write 1 to read these cards, 0 not to"
                : "write the number alone, e.g. " + std::string(rule.key) + "=" +
                      exampleValue(*text, rule.defaultValue));
        return;
    }
    const SettingKind kind = kindOf(id);
    switch (kind) {
        case SettingKind::Enable:
            // A value such as 2 or -1 looks like "on" but leaves the card kind off, hence the
            // warning for anything but 0 and 1.
            if (value != 0 && value != 1) {
                add(check, Verdict::Warn, shown + ": only exactly 1 switches this card kind on",
                    "write 1 to read these cards, 0 not to");
                return;
            }
            break;
        case SettingKind::Port:
            // A value outside the range does not stop the reader from being found, since the
            // search still runs, so this warns and does not fail.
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
            // The negative case is tested before the cast. 300 is reported as a beep of 44, the
            // rest after taking away 256, and -1 as 255.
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
    // Reached by the cases that break without a warning, and by plain numbers, which have no
    // range.
    add(check, Verdict::Ok, shown);
}

// Where the plug-in's own log goes at the level configured.
void Doctor::checkLog() {
    const vorn::log::Level level = vorn::log::levelFromSetting(
        static_cast<std::int32_t>(vorn::readSetting(vorn::kLogLevel, configPath_)));
    const std::string folder = absoluteHostPath(deviceFolderPath(s_.options.folder));
    const std::string levelShown = "level " + std::to_string(static_cast<int>(level)) + " (" +
                                   vorn::log::levelName(level) + ")";
    // With the log off the device folder need not be writable, so it is not probed and no warning
    // is given.
    if (level == vorn::log::Level::Off) {
        add("log", Verdict::Ok, levelShown + ": no log file is written");
    } else if (!folderIsWritable(folder)) {
        add("log", Verdict::Warn,
            levelShown + ", but " + shown(folder) + " is not writable: no log is written",
            "let the host's user write to the device folder, or set [log] level=0");
    } else {
        add("log", Verdict::Ok,
            levelShown + ": written to " + shown(inFolder(folder, vorn::log::kFileName)) +
                " at each initialisation, the one before kept as " + vorn::log::kPreviousFileName);
    }
}

void Doctor::checkVendorLibrary() {
    const std::string path =
        absoluteHostPath(deviceFolderPath(s_.options.folder) + "\\" + kVendorLibrary);
    bool isTracing = false;
    // A maker's library is the end of the chain. One that carries the tracing mark only passes
    // calls on, so the library behind it has to be checked as well, and that makes sense only when
    // the first one loads with its entries.
    if (checkLibrary(kMakersLibrary, path, isTracing) && isTracing) checkRealLibrary(path);
}

// Goes from reading the file to loading it: presence, kind and size are judged from the file
// alone, and the loader is asked only when these hold. Each failure that makes the next test
// pointless returns false and leaves isTracing as the caller set it.
bool Doctor::checkLibrary(const LibraryRole& role, const std::string& path, bool& isTracing) {
    const std::string check = role.check;
    if (!isRegularFile(path)) {
        const std::string shape = shapeOf(path);
        add(check, Verdict::Fail,
            shown(path) + (shape.empty() ? " not found" : " is " + shape + ", not a file"),
            role.missingAdvice);
        return false;
    }
    const std::string header = fileHeader(path);
    const ModuleKind kind = moduleKindOf(header);
    const ModuleKind running = runningKind();
    // The loader would refuse such a file too, but comparing the headers lets the report name both
    // kinds.
    if (!loadableBeside(kind, running)) {
        add(check, Verdict::Fail,
            shown(path) + " is " + describeModule(kind) + "; this host loads " +
                describeModule(running),
            "put the reader maker's ThirdInOne.dll for this host there: " +
                describeModule(running));
        return false;
    }
    const std::optional<std::uint64_t> size = fileSize(path);
    const std::optional<std::uint64_t> declared = declaredFileSize(header);
    // Only a file shorter than its header declares is refused: 40000 bytes against 65536 fail,
    // while extra bytes at the end pass. When either size is unknown the test is skipped.
    if (size && declared && *size < *declared) {
        add(check, Verdict::Fail,
            shown(path) + " is cut short: " + std::to_string(*size) + " bytes, its header needs " +
                std::to_string(*declared),
            "copy it again from the maker's package");
        // The initialisation would load the same file, so it is called off here. The other
        // failures in this method leave it to be tried.
        notTried_ = "loading a cut-short " + check + " may crash the host";
        notTriedAdvice_ = "mend what the " + check + " lines say";
        return false;
    }
    add(check, Verdict::Ok, shown(path) + " is " + describeModule(kind));
    const std::vector<DoctorLine> imports = importLines(check, path);
    report_.lines.insert(report_.lines.end(), imports.begin(), imports.end());
    // A failed import line does not end the check. The loader has the last word, and this only
    // chooses the advice if it refuses.
    const bool importMissing = std::any_of(imports.begin(), imports.end(), [](const auto& line) {
        return line.verdict == Verdict::Fail;
    });
    const platform::LibraryProbe probe = platform::probeLibrary(path);
    if (probe.handle == nullptr) {
        add(check, Verdict::Fail, "the system loader refused it: " + shown(probe.reason),
            importMissing ? "put what it needs where the loader looks (see above)"
                          : "the file is damaged, or a library that one of its imports needs is "
                            "missing: copy it again from the maker's package");
        return false;
    }
    std::string missing;
    // Goes through all the names without stopping at the first gap, so that one line lists
    // everything the library lacks.
    for (const char* name : vendor::kEntryNames) {
        if (platform::findEntry(probe.handle, name) == nullptr) {
            missing += (missing.empty() ? "" : ", ") + std::string(name);
        }
    }
    const auto mark = reinterpret_cast<tracing::MarkEntry_t>(
        platform::findEntry(probe.handle, tracing::kMarkEntryName));
    // The text belongs to the library, so it is copied into a string before the library is
    // released. Without the mark entry it stays empty.
    const std::string tracingBuild = mark != nullptr ? mark() : "";
    // Released before either return below; after this the entries found may no longer be called,
    // and mark is only compared with null.
    platform::releaseLibrary(probe.handle);
    if (!missing.empty()) {
        add(check, Verdict::Fail, "loads, but lacks " + missing,
            "this is not a ThirdInOne.dll for this reader, or an old one: get the maker's current "
            "library");
        return false;
    }
    isTracing = mark != nullptr;
    add(check, Verdict::Ok,
        "loads, all " + std::to_string(vendor::kEntryCount) + " entries found" +
            (isTracing ? "; it is the tracing library (" + tracingBuild +
                             "), which forwards every call to the real library"
                       : ""));
    return true;
}

// The tracing library's own rule names the real library: tracing.ini beside
// it, or ThirdInOne.real.dll there.
void Doctor::checkRealLibrary(const std::string& tracingPath) {
    const std::string folder = folderOfPath(tracingPath);
    const std::string settingsPath = inFolder(folder, tracing::kSettingsFile);
    const std::optional<std::string> settings = readWholeFile(settingsPath);
    // Without a tracing.ini the rule is given empty settings and answers with its default name.
    // The path goes through nativePath because the file checks take system paths.
    const std::string path =
        platform::nativePath(tracing::realLibraryPath(folder, settings.value_or("")));
    // This line only tells which path was chosen and why. Whether that library is any good is said
    // by the lines that follow.
    add(kRealLibraryCheck, Verdict::Ok,
        shown(path) + (settings
                           ? ", as " + shown(settingsPath) + " names it"
                           : std::string(", the default (no ") + tracing::kSettingsFile + ")"));
    bool again = false;
    // The flag covers more than a missing file: a wrong kind, a cut-short file, a refused load or
    // a lacking entry set it too. checkInitialisation needs it to explain why no port answered.
    realMissing_ = !checkLibrary(kRealLibrary, path, again);
    // The real library must be the maker's own, so a second tracing mark is a failure, even though
    // that file loads with every entry. It also calls the initialisation off.
    if (!realMissing_ && again) {
        add(kRealLibraryCheck, Verdict::Fail, shown(path) + " is the tracing library again",
            "put the maker's own ThirdInOne.dll there");
        realMissing_ = true;
        notTried_ = "the tracing library would forward every call to itself without end";
        notTriedAdvice_ = "mend what the real library lines say";
    }
}

void Doctor::checkInitialisation() {
    // Several checks can set the reason, and a later one replaces an earlier one together with its
    // advice, so the two belong to the same cause.
    if (!notTried_.empty()) {
        add("initialisation", Verdict::Fail, "not tried: " + notTried_, notTriedAdvice_);
        return;
    }
    // The session may already hold messages from before; counting them first keeps an old code
    // from being taken for this attempt's.
    const std::size_t before = s_.observed.messages.size();
    PluginModule plugin;
    const std::string reason = bringUpReader(s_.options, plugin);
    if (reason.empty()) {
        // The device is reached through plugin, so it has to be terminated while plugin is still
        // in scope.
        IHardware& device = *plugin.device();
        add("initialisation", Verdict::Ok, portName(device.openPort) + " opened");
        device.terminate();
        return;
    }
    std::optional<int> code;
    for (std::size_t i = before; i < s_.observed.messages.size(); ++i) {
        // The last message with a code counts, and those without one are passed over: a code of 43
        // followed by a message without a code still gives 43.
        if (s_.observed.messages[i].code) code = s_.observed.messages[i].code;
    }
    // Must stand before the plain test for the same code. With no working real library, advice
    // about cable and power would send the site the wrong way.
    if (code == vorn::messageCode(vorn::MessageId::OpenPortFailed) && realMissing_) {
        add("initialisation", Verdict::Fail,
            "message 130: no port answered, as the tracing library has no real library to ask",
            "mend what the real library lines say");
    } else if (code == vorn::messageCode(vorn::MessageId::OpenPortFailed)) {
        add("initialisation", Verdict::Fail, "message 130: the reader answered on no port",
            "check the reader's cable and power, and ComPort, fix and ComBaud above; " +
                std::string(kPortsAdvice));
    } else if (code == vorn::messageCode(vorn::MessageId::LoadLibraryFailed)) {
        add("initialisation", Verdict::Fail,
            "message 43: ThirdInOne.dll could not be bound (see above)",
            "mend what the ThirdInOne.dll lines say");
    } else {
        // Any other outcome, or no code at all, is reported with the reason as it came and without
        // advice.
        add("initialisation", Verdict::Fail, reason);
    }
}

ExitCode Doctor::finish() {
    // Set before the report is handed out, so that the output can tell a run that was cut off from
    // a complete one.
    report_.interrupted = platform::interruptRequested();
    s_.output.doctor(report_);
    // An interrupt outranks the verdicts, since steps may not have run. Otherwise a single failure
    // decides the code, and warnings alone still end in Ok.
    if (report_.interrupted) return ExitCode::Interrupted;
    return report_.count(Verdict::Fail) == 0 ? ExitCode::Ok : ExitCode::InitFailed;
}

}  // namespace

ExitCode runDoctor(Session& session) { return Doctor(session).run(); }

}  // namespace vorn_host

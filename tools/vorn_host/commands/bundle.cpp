// vorn-host bundle: one support file with what a site is asked for: the
// doctor's report (text and JSON), the versions, a port scan, config.ini and
// the plug-in's logs byte for byte, the modules and folders, the system. It
// needs no reader brought up, and it carries no card data: no command here
// reads a card, and img\ is never listed.
#include <ctime>
#include <sstream>

#include "hardware_vorn/connection/reader_settings.h"
#include "platform/module_version.h"
#include "platform/tooling.h"
#include "readers/tracing/settings.h"
#include "tools/vorn_host/bundle/site_parts.h"
#include "tools/vorn_host/commands/command.h"
#include "tools/vorn_host/doctor/steps.h"
#include "tools/vorn_host/host/plugin_module.h"
#include "tools/vorn_host/host/vendor_scan.h"
#include "tools/vorn_host/html/html.h"
#include "tools/vorn_host/module_file/module_imports.h"
#include "tools/vorn_host/module_file/module_kind.h"
#include "tools/vorn_host/output/labels.h"
#include "tools/vorn_host/output/module_description.h"
#include "tools/vorn_host/translations/translation.h"

namespace vorn_host {

namespace {

using bundle::Part;

// A report as both printers write it.
struct Printed {
    std::ostringstream text;
    std::ostringstream json;
};

// English while it lives, as --json is: support's scripts read one set of
// keys and texts from every site.
class EnglishTexts {
  public:
    EnglishTexts() : site_(currentLanguage()) { setLanguage(Language::English); }
    ~EnglishTexts() { setLanguage(site_); }
    EnglishTexts(const EnglishTexts&) = delete;
    EnglishTexts& operator=(const EnglishTexts&) = delete;

  private:
    Language site_;
};

// The text in the site's language, the JSON in English; print is called
// once for each, so what it words is worded in that printer's language.
template <typename Print>
void printBoth(const Observations& observed, Printed& printed, const Print& print) {
    print(*makeTextPrinter(printed.text, printed.text, observed));
    const EnglishTexts english;
    std::ostringstream errors;
    print(*makeJsonPrinter(printed.json, errors, observed));
}

// Adds two parts for each report: the name "ports" gives ports.txt and ports.json. The text is
// passed twice, as what the part shows and as the content of its file.
void addPrinted(std::vector<Part>& parts, const std::string& title, const std::string& name,
                const Printed& printed) {
    parts.push_back(
        {title, printed.text.str(), name + ".txt", printed.text.str(), "text/plain;charset=utf-8"});
    parts.push_back({tr("{1} (JSON)", {title}), printed.json.str(), name + ".json",
                     printed.json.str(), "application/json"});
}

void noProgress(const DoctorLine&) {}

void printDoctor(Printer& printer, const DoctorReport& report) {
    for (const DoctorLine& line : report.lines) printer.doctorLine(line);
    printer.doctor(report);
}

// A point in what a session observed, to take what came after it.
struct Seen {
    std::size_t messages = 0;
    std::size_t events = 0;
};

Seen seenSoFar(const Observations& observed) {
    return {observed.messages.size(), observed.events.size()};
}

Observations observedSince(const Observations& all, Seen since) {
    Observations recent;
    recent.messages.assign(all.messages.begin() + static_cast<std::ptrdiff_t>(since.messages),
                           all.messages.end());
    recent.events.assign(all.events.begin() + static_cast<std::ptrdiff_t>(since.events),
                         all.events.end());
    return recent;
}

// doctor's JSON as --json doctor prints it: in English, with what its own
// checks observed (since: where they began). The checks word their
// findings as they run, so in another language they are run again.
void printDoctorJson(Session& s, const DoctorReport& report, Seen since, std::ostream& json) {
    std::ostringstream errors;
    if (currentLanguage() == Language::English) {
        printDoctor(*makeJsonPrinter(json, errors, observedSince(s.observed, since)), report);
        return;
    }
    const EnglishTexts english;
    const Seen again = seenSoFar(s.observed);
    const DoctorReport englishReport = runDoctorChecks(s.options, s.observed, noProgress);
    printDoctor(*makeJsonPrinter(json, errors, observedSince(s.observed, again)), englishReport);
}

// The port scan at ComBaud as ports prints it, the JSON in English, each
// with what the scan alone observed; gives the summary's line.
std::string printScanAtComBaud(Session& s, const std::string& library, Printed& ports) {
    const auto baud = static_cast<std::int32_t>(
        vorn::readSetting(vorn::kComBaud, configFilePath(s.options.folder)));
    const Seen before = seenSoFar(s.observed);
    PortScan scan;
    const std::string problem = scanPorts(library, baud, scan);
    const Observations seen = observedSince(s.observed, before);
    if (!problem.empty()) {
        const Language site = currentLanguage();
        printBoth(seen, ports, [&](Printer& printer) {
            // The library's problem is worded as it is found: in another
            // language it is found again.
            PortScan again;
            printer.failure("ports",
                            currentLanguage() == site ? problem : scanPorts(library, baud, again));
        });
        return tr("ports: not asked: {1}", {problem});
    }
    printBoth(seen, ports, [&](Printer& printer) { printScan(scan, printer); });
    std::string names;
    for (int port : scan.answered()) names += (names.empty() ? "" : ", ") + portName(port);
    return names.empty() ? tr("ports at {1} baud: none answered", {std::to_string(baud)})
                         : tr("ports at {1} baud: answered on {2}", {std::to_string(baud), names});
}

// What a module is, its version and what it imports.
std::string describeFile(const std::string& path) {
    const std::string shown = platform::systemToUtf8(path);
    const auto bytes = platform::regularFileContent(path);
    if (!bytes) return tr("{1}: not there", {shown}) + "\n";
    std::string text =
        tr("{1}: {2} bytes, {3}", {shown, std::to_string(bytes->size()),
                                   describeModule(module_file::moduleKindOf(
                                       bytes->substr(0, module_file::kModuleHeaderBytes)))}) +
        "\n  " + tr("version: {1}", {platform::moduleVersion(path).value_or(tr("unknown"))}) +
        "\n  " + tr("imports:");
    const auto imports = module_file::moduleImports(*bytes);
    if (!imports) return text + " " + tr("(cannot be read)") + "\n";
    for (const std::string& library : imports->libraries) text += " " + library;
    return text + "\n";
}

}  // namespace

ExitCode runBundle(Session& s) {
    BundleWritten written;
    std::string file = s.options.output;
    if (file.empty()) {
        const platform::LocalTime t = platform::localTime();
        file = platform::absolutePath(
            bundle::fileName(t.year, t.month, t.day, t.hour, t.minute, t.second));
    }
    written.file = platform::systemToUtf8(file);
    bundle::Bundle b;
    b.created = localTimeNow();

    Printed version;
    printBoth(s.observed, version, [&](Printer& printer) {
        Session session{nullptr, s.options, printer, s.observed, false};
        runVersion(session);
    });
    b.summary.push_back(version.text.str().substr(0, version.text.str().find('\n')));

    const Seen beforeDoctor = seenSoFar(s.observed);
    const DoctorReport report = runDoctorChecks(s.options, s.observed, noProgress);
    Printed doctor;
    printDoctor(*makeTextPrinter(doctor.text, doctor.text, s.observed), report);
    printDoctorJson(s, report, beforeDoctor, doctor.json);
    b.summary.push_back(doctorCountsLine(report));
    for (const DoctorLine& line : report.lines) {
        if (line.verdict == Verdict::Fail)
            b.summary.push_back("FAIL " + line.check + ": " + line.detail);
    }

    FolderChange folder;
    const std::string hostProblem = setUpHost(s.options, folder);
    Printed ports;
    std::vector<Part> siteParts;
    std::string modules;
    if (hostProblem.empty()) {
        const std::string library = absoluteHostPath(vendorLibraryPath(s.options.folder));
        b.summary.push_back(printScanAtComBaud(s, library, ports));
        siteParts = bundle::siteParts({platform::currentDirectory(),
                                       absoluteHostPath(deviceFolderPath(s.options.folder)),
                                       absoluteHostPath(configFilePath(s.options.folder))});
        modules = describeFile(library);
        // Behind a tracing library, the real one its own rule names.
        const std::string device = absoluteHostPath(deviceFolderPath(s.options.folder));
        const std::string real = platform::nativePath(tracing::realLibraryPath(
            device, platform::regularFileContent(platform::joinPath(device, tracing::kSettingsFile))
                        .value_or("")));
        if (platform::fileExists(real)) modules += describeFile(real);
    } else {
        b.summary.push_back(tr("host: {1}", {hostProblem}));
    }
    for (std::string& line : bundle::systemFactLines()) b.summary.push_back(std::move(line));

    addPrinted(b.parts, "doctor", "doctor", doctor);
    addPrinted(b.parts, "--version", "version", version);
    if (hostProblem.empty()) addPrinted(b.parts, "ports", "ports", ports);
    b.parts.push_back({tr("modules"), describeFile(findPlugin().path) + modules, "", std::nullopt});
    for (Part& part : siteParts) b.parts.push_back(std::move(part));

    std::string reason;
    written.written = html::writePage(file, bundle::page(b), reason);
    written.problem = reason;
    written.summary = b.summary;
    s.output.bundle(written);
    return written.written ? ExitCode::Ok : ExitCode::InitFailed;
}

}  // namespace vorn_host

// The check of config.ini: what is in its place, its encoding, its lines.
#include "platform/tooling.h"
#include "tools/vorn_host/doctor/check.h"
#include "tools/vorn_host/doctor/config_text.h"
#include "tools/vorn_host/doctor/site_files.h"
#include "tools/vorn_host/translations/translation.h"

namespace vorn_host {

namespace {

// Caps the lines listed one by one: seven issues give five lines of their own and one that says 2
// more.
constexpr std::size_t kLineIssuesShown = 5;

// Expects text that textAsMeant has already passed, since the line rules look for single-byte '[',
// '=' and line ends. No issues means no lines are added.
void checkConfigLines(DoctorContext& c, const std::string& text) {
    const std::vector<LineIssue> issues = configLineIssues(text);
    // Marks where this function's own lines begin, so the walk back below cannot put its advice on
    // lines added earlier, such as the OK line for the path.
    const std::size_t first = c.report.lines.size();
    for (std::size_t i = 0; i < issues.size() && i < kLineIssuesShown; ++i) {
        c.add(configFileName(), Verdict::Warn, issues[i].detail, issues[i].advice);
    }
    if (issues.size() > kLineIssuesShown) {
        c.add(configFileName(), Verdict::Warn,
              tr("{1} more lines like these", {std::to_string(issues.size() - kLineIssuesShown)}));
    }
    // The lines without advice of their own share one, on the last of them.
    for (std::size_t i = c.report.lines.size(); i > first; --i) {
        // The "more lines" line is added without advice, so when there is one it takes the shared
        // text. Otherwise the walk passes over lines with their own advice, such as a repeated
        // key, and stops at the last one without. If each line has its own, nothing is added.
        if (c.report.lines[i - 1].advice.empty()) {
            c.report.lines[i - 1].advice =
                tr("write each setting as Key=number under its [section]: [Config], [port] or "
                   "[common]");
            break;
        }
    }
}

}  // namespace

void checkConfigFile(DoctorContext& c) {
    const std::string path = absoluteHostPath(c.configPath);
    const std::string shape = shapeOf(path);
    if (!shape.empty() && !isRegularFile(path)) {
        c.facts.configBlocks = !platform::directoryExists(path);
        if (c.facts.configBlocks) {
            c.facts.notTried =
                tr("the host would open {1}, which may wait for ever", {configFileName()});
            c.facts.notTriedAdvice = tr("mend what the {1} line says", {configFileName()});
        }
        c.add(configFileName(), c.facts.configBlocks ? Verdict::Fail : Verdict::Warn,
              shapeSentence(path,
                            {nullptr,
                             N_("{1} is a folder, not a file: every setting takes its "
                                "default"),
                             N_("{1} is a FIFO (named pipe), not a file: a host that opens it may "
                                "wait for ever"),
                             N_("{1} is a device or socket, not a file: a host that opens it may "
                                "wait for ever")},
                            {}),
              tr("remove it and put the site's {1} file there", {configFileName()}));
        return;
    }
    const std::optional<std::string> text = readWholeFile(path);
    if (!text) {
        c.add(
            configFileName(), Verdict::Warn,
            tr("{1} not found: every setting takes its default", {shown(path)}),
            tr("put the site's {1} there if the reader needs other settings", {configFileName()}));
        return;
    }
    c.add(configFileName(), Verdict::Ok, shown(path));
    c.add(configEncodingLines(configFileName(), *text, c.configPath));
    // A file in another encoding reads as no lines the host knows; the line
    // above says so once.
    if (const std::optional<std::string> read = textAsMeant(*text)) checkConfigLines(c, *read);
}

}  // namespace vorn_host

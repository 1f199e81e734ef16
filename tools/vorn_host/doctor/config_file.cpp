// The check of config.ini: what is in its place, its encoding, its lines.
#include "tools/vorn_host/doctor/check.h"
#include "tools/vorn_host/doctor/config_text.h"
#include "tools/vorn_host/doctor/site_files.h"

namespace vorn_host {

namespace {

constexpr std::size_t kLineIssuesShown = 5;

void checkConfigLines(DoctorContext& c, const std::string& text) {
    const std::vector<std::string> issues = configLineIssues(text);
    for (std::size_t i = 0; i < issues.size() && i < kLineIssuesShown; ++i) {
        c.add(configFileName(), Verdict::Warn, issues[i], "");
    }
    if (issues.size() > kLineIssuesShown) {
        c.add(configFileName(), Verdict::Warn,
              std::to_string(issues.size() - kLineIssuesShown) + " more lines like these");
    }
    if (!issues.empty()) {
        c.report.lines.back().advice =
            "write each setting as Key=number under its [section]: [Config], [port] or [common]";
    }
}

}  // namespace

void checkConfigFile(DoctorContext& c) {
    const std::string path = absoluteHostPath(c.configPath);
    const std::string shape = shapeOf(path);
    if (!shape.empty() && !isRegularFile(path)) {
        c.facts.configBlocks = shape != "a folder";
        if (c.facts.configBlocks) {
            c.facts.notTried =
                "the host would open " + configFileName() + ", which may wait for ever";
            c.facts.notTriedAdvice = "mend what the " + configFileName() + " line says";
        }
        c.add(configFileName(), c.facts.configBlocks ? Verdict::Fail : Verdict::Warn,
              shown(path) + " is " + shape + ", not a file: " +
                  (c.facts.configBlocks ? "a host that opens it may wait for ever"
                                        : "every setting takes its default"),
              "remove it and put the site's " + configFileName() + " file there");
        return;
    }
    const std::optional<std::string> text = readWholeFile(path);
    if (!text) {
        c.add(configFileName(), Verdict::Warn,
              shown(path) + " not found: every setting takes its default",
              "put the site's " + configFileName() + " there if the reader needs other settings");
        return;
    }
    c.add(configFileName(), Verdict::Ok, shown(path));
    c.add(configEncodingLines(configFileName(), *text));
    // A file in another encoding reads as no lines the host knows; the line
    // above says so once.
    if (isAnsiText(*text)) checkConfigLines(c, withoutByteOrderMark(*text));
}

}  // namespace vorn_host

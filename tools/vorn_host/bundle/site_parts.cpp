#include "tools/vorn_host/bundle/site_parts.h"

#include <optional>

#include "hardware_vorn/diagnostics/plugin_log.h"
#include "hardware_vorn/reading/card_records.h"
#include "platform/platform.h"
#include "platform/system_info.h"
#include "platform/tooling.h"
#include "readers/tracing/private_form.h"
#include "tools/vorn_host/translations/translation.h"

namespace vorn_host::bundle {

namespace {

// Enough of a log to read on the page; the link carries all of it.
constexpr std::size_t kLogLinesShown = 300;
constexpr const char* kTraceFile = "trace.log";

std::string shownPath(const std::string& systemPath) { return platform::systemToUtf8(systemPath); }

// A file of the site: its bytes for the link, its text (code page 936, as
// the plug-in writes it) shown in UTF-8. A log's long numbers are masked in
// both: an older plug-in's log named the photo, which carries the number.
Part filePart(const std::string& name, const std::string& path, std::size_t linesShown,
              bool masked) {
    Part part;
    part.title = tr("{1} ({2})", {name, shownPath(path)});
    const std::optional<std::string> bytes = platform::regularFileContent(path);
    if (!bytes) {
        part.text = platform::pathKind(path) == platform::PathKind::Missing
                        ? tr("not there")
                        : tr("there, but no regular file that can be read");
        return part;
    }
    part.fileName = name;
    part.bytes = masked ? maskNumbers(*bytes) : *bytes;
    const std::string text = platform::cp936ToUtf8(*part.bytes);
    if (linesShown == 0) {
        part.text = text;
    } else {
        part.text = lastLines(text, linesShown);
        if (part.text.size() < text.size()) {
            part.text = tr("(the last {1} lines; the link saves the whole file)",
                           {std::to_string(linesShown)}) +
                        "\n" + part.text;
        }
    }
    return part;
}

// The tracing library's trace.log, when there is one, in its private form
// whatever its setting was: support can replay it, and it holds no card.
std::optional<Part> tracePart(const std::string& deviceFolder) {
    const std::string path = platform::joinPath(deviceFolder, kTraceFile);
    if (platform::pathKind(path) == platform::PathKind::Missing) return std::nullopt;
    Part part = filePart(kTraceFile, path, kLogLinesShown, false);
    if (!part.bytes) return part;
    tracing::Placeholders placeholders = tracing::Placeholders::fresh();
    part.bytes = tracing::privateTrace(*part.bytes, placeholders);
    part.text = tr("(in its private form: the cards' contents are replaced by placeholders of the "
                   "same shape; vorn-host replay plays it back)") +
                "\n" + lastLines(*part.bytes, kLogLinesShown);
    part.mediaType = "text/plain";
    return part;
}

// What stays of a number in the log as the page shows it: the page's own
// masking, and the plug-in's, which names a photo after part of the number.
std::string maskingNote() {
    return tr(
        "(numbers of eight digits or more are shown as #; a photo's name, as the plug-in's "
        "log writes it, keeps the first {1} and the last {2} characters of the identity "
        "number and shows each other one as *)",
        {std::to_string(vorn::kShownAtStart), std::to_string(vorn::kShownAtEnd)});
}

}  // namespace

std::string lastLines(const std::string& text, std::size_t count) {
    std::size_t start = text.size();
    // A final line end closes the last line; it starts no line of its own.
    if (start > 0 && text[start - 1] == '\n') --start;
    for (std::size_t lines = 0; start > 0; --start) {
        if (text[start - 1] == '\n' && ++lines == count) break;
    }
    return text.substr(start);
}

std::vector<std::string> systemFactLines() {
    std::vector<std::string> lines;
    // A reading (a version, a locale's name) is not in the table: it stays.
    for (const auto& [name, value] : platform::systemFacts()) {
        lines.push_back(tr("{1}: {2}", {tr(name.c_str()), tr(value.c_str())}));
    }
    return lines;
}

std::vector<Part> siteParts(const SitePaths& paths) {
    std::vector<Part> parts;
    parts.push_back(filePart("config.ini", paths.configFile, 0, false));
    for (const char* log : {vorn::log::kFileName, vorn::log::kPreviousFileName}) {
        Part part =
            filePart(log, platform::joinPath(paths.deviceFolder, log), kLogLinesShown, true);
        if (part.bytes) part.text = maskingNote() + "\n" + part.text;
        parts.push_back(std::move(part));
    }
    if (std::optional<Part> trace = tracePart(paths.deviceFolder))
        parts.push_back(std::move(*trace));
    parts.push_back({tr("modules of the host folder ({1})", {shownPath(paths.root)}),
                     listing(paths.root, isModuleName), "", std::nullopt});
    parts.push_back({tr("device folder ({1})", {shownPath(paths.deviceFolder)}),
                     listing(paths.deviceFolder), "", std::nullopt});
    std::string facts;
    for (const std::string& line : systemFactLines()) facts += line + "\n";
    parts.push_back({tr("system"), facts, "", std::nullopt});
    return parts;
}

}  // namespace vorn_host::bundle

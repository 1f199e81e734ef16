#include "tools/vorn_host/output/text_lines.h"

#include <iterator>

#include "tools/vorn_host/output/labels.h"
#include "tools/vorn_host/output/printer.h"
#include "tools/vorn_host/translations/translation.h"

namespace vorn_host {

namespace {

// The 13 fields of a read; an identity card fills the first nine.
constexpr const char* kFieldLabels[] = {
    N_("name"),    N_("sex"),       N_("nation"),         N_("birth"),        N_("identity number"),
    N_("address"), N_("authority"), N_("validity start"), N_("validity end"),
};

struct NamedValue {
    int value;
    const char* name;
};

constexpr NamedValue kReaderTypes[] = {
    {0, N_("unknown")},       {1, N_("magnetic")},   {2, N_("IC")},
    {3, N_("identity card")}, {4, N_("multi-card")},
};

constexpr NamedValue kFunctions[] = {
    {0, N_("read card number")},
    {1, N_("write card")},
    {2, N_("password")},
    {3, N_("read identity card")},
    {4, N_("beep")},
    {5, N_("read photo")},
    {6, N_("LED")},
};

template <std::size_t N>
std::string nameOf(const NamedValue (&table)[N], int value) {
    for (const NamedValue& entry : table) {
        if (entry.value == value) return tr(entry.name);
    }
    return "#" + std::to_string(value);
}

}  // namespace

std::string readerTypeName(int type) { return nameOf(kReaderTypes, type); }

std::string functionName(int function) { return nameOf(kFunctions, function); }

std::string fieldLabel(std::size_t index) {
    return index < std::size(kFieldLabels) ? tr(kFieldLabels[index])
                                           : tr("field {1}", {std::to_string(index + 1)});
}

std::string readTitle(const std::string& command, int type) {
    if (type == 0) return command;
    return tr("{1} {2}", {command, cardTypeLabel(static_cast<HW_CARD_TYPE>(type))});
}

// A number card was asked for and an identity card answered.
bool identityAnsweredNumberRead(const CardRead& read) {
    return read.ok && read.identityCard && read.type != 0 && read.type != HW_CARD_ID_2ND;
}

std::string replayLine(const ReplayReport& report) {
    if (!report.divergence) {
        return tr("replay: replayed {1} calls, same path", {std::to_string(report.calls)});
    }
    const ReplayDivergence& d = *report.divergence;
    const std::string call = std::to_string(d.call);
    if (d.recorded.empty()) {
        return tr(
            "replay: diverged at call {1}: the trace ends after {2} calls, the plug-in "
            "asked {3}",
            {call, std::to_string(report.recordedCalls), d.asked});
    } else if (d.asked.empty()) {
        return tr("replay: diverged at call {1}: recorded {2}, the plug-in made no more calls",
                  {call, d.recorded});
    } else {
        return tr("replay: diverged at call {1}: recorded {2}, the plug-in asked {3}",
                  {call, d.recorded, d.asked});
    }
}

void writeFixLines(std::ostream& out, std::ostream& err, const ConfigFixSeen& fix) {
    if (!fix.scan.empty()) out << tr("fix: by the port scan: {1}", {fix.scan}) << "\n";
    for (const auto& [line, reason] : fix.changes) {
        out << (line == 0 ? tr("fix: file: {1}", {reason})
                          : tr("fix: line {1}: {2}", {std::to_string(line), reason}))
            << "\n";
    }
    if (fix.changes.empty() && fix.problem.empty()) out << tr("fix: nothing to change") << "\n";
    out << fix.diff;
    if (!fix.suggested.empty()) {
        out << tr("fix: suggested copy written to {1}", {fix.suggested}) << "\n";
    }
    if (fix.written) {
        out << tr("fix: {1} replaced; the original is kept as {2}", {fix.config, fix.backup})
            << "\n";
    }
    if (!fix.problem.empty()) err << kProgram << ": " << tr("fix: {1}", {fix.problem}) << "\n";
}

}  // namespace vorn_host

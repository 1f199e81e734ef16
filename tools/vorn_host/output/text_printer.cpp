// The lines for people.
#include <algorithm>
#include <iomanip>
#include <iterator>

#include "tools/vorn_host/output/labels.h"
#include "tools/vorn_host/output/printer.h"

namespace vorn_host {

namespace {

// The 13 fields of a read; an identity card fills the first nine.
constexpr const char* kFieldLabels[] = {
    "name",     "sex",       "nation",         "birth",        "identity number",
    "address",  "authority", "validity start", "validity end", "field 10",
    "field 11", "field 12",  "field 13",
};
constexpr std::size_t kLabelledIdentityFields = 9;
constexpr int kVerdictColumn = 5;

struct NamedValue {
    int value;
    const char* name;
};

constexpr NamedValue kReaderTypes[] = {
    {0, "unknown"}, {1, "magnetic"}, {2, "IC"}, {3, "identity card"}, {4, "multi-card"},
};

constexpr NamedValue kFunctions[] = {
    {0, "read card number"},
    {1, "write card"},
    {2, "password"},
    {3, "read identity card"},
    {4, "beep"},
    {5, "read photo"},
    {6, "LED"},
};

template <std::size_t N>
std::string nameOf(const NamedValue (&table)[N], int value) {
    for (const NamedValue& entry : table) {
        if (entry.value == value) return entry.name;
    }
    return "#" + std::to_string(value);
}

std::string fieldLabel(std::size_t index) {
    return index < std::size(kFieldLabels) ? kFieldLabels[index]
                                           : "field " + std::to_string(index + 1);
}

std::string readTitle(const std::string& command, int type) {
    if (type == 0) return command;
    return command + " " + cardTypeLabel(static_cast<HW_CARD_TYPE>(type));
}

std::string attemptsText(int attempts) {
    return attempts == 1 ? "1 try" : std::to_string(attempts) + " tries";
}

// A number card was asked for and an identity card answered.
bool identityAnsweredNumberRead(const CardRead& read) {
    return read.ok && read.identityCard && read.type != 0 && read.type != HW_CARD_ID_2ND;
}

class TextPrinter final : public Printer {
  public:
    using Printer::Printer;

    void cardRead(const CardRead& read) override {
        clearProgress();
        if (!read.ok) {
            out_ << readTitle(read.command, read.type) << ": no card ("
                 << attemptsText(read.attempts) << ")" << (read.interrupted ? ", interrupted" : "")
                 << "\n";
            printPage(read);
            return;
        }
        printCard(read);
    }

    void cardArrived(const CardRead& read) override {
        out_ << localTimeText(std::time(nullptr)) << " ";
        printCard(read);
        out_ << std::flush;  // a watch is read while it runs
    }

    void cardLeft(const CardRead& read) override {
        out_ << localTimeText(std::time(nullptr)) << " " << readTitle(read.command, read.type)
             << ": card " << read.number << " taken away" << std::endl;
    }

    void watchEnded(const std::string& command, int type, int cards, bool interrupted) override {
        out_ << localTimeText(std::time(nullptr)) << " " << readTitle(command, type)
             << ": watch ended, " << cards << (cards == 1 ? " card" : " cards") << " seen"
             << (interrupted ? ", interrupted" : "") << "\n";
    }

    void info(const DeviceInfo& info) override {
        out_ << "reader type: " << info.readerType << " (" << nameOf(kReaderTypes, info.readerType)
             << ")\n";
        out_ << "name: " << info.name << "\n";
        out_ << "device folder: " << info.folder << "\n";
        out_ << "port: " << info.port << "\n";
        out_ << "card types:\n";
        for (const auto& [type, name] : info.cardTypes) {
            out_ << "  " << type << ": " << name << "\n";
        }
        out_ << "enabled functions:\n";
        for (int function : info.functions) {
            out_ << "  " << function << ": " << nameOf(kFunctions, function) << "\n";
        }
    }

    void blockWrite(const BlockWrite& write) override {
        out_ << "write block " << write.block << ": "
             << (write.result == 0 ? "written" : "not written") << " (result " << write.result
             << ")\n";
        out_ << "data: " << write.data << "\n";
    }

    void beep(const BeepDone& beep) override {
        out_ << "beep " << beep.length << ": done (result " << beep.result << ")\n";
    }

    void doctor(const DoctorReport& report) override {
        const int failures = report.count(Verdict::Fail);
        const int warnings = report.count(Verdict::Warn);
        for (const DoctorLine& line : report.lines) {
            out_ << std::left << std::setw(kVerdictColumn) << verdictName(line.verdict) << " "
                 << line.check << ": " << line.detail << "\n";
            if (!line.advice.empty()) {
                out_ << std::string(kVerdictColumn + 1, ' ') << "-> " << line.advice << "\n";
            }
        }
        out_ << "doctor: " << failures << (failures == 1 ? " failure, " : " failures, ") << warnings
             << (warnings == 1 ? " warning" : " warnings")
             << (report.interrupted ? ", interrupted" : "") << "\n";
        if (report.fix) printFix(*report.fix);
    }

    void bundle(const BundleWritten& bundle) override {
        for (const std::string& line : bundle.summary) out_ << "  " << line << "\n";
        if (bundle.written) {
            out_ << "bundle: written to " << bundle.file << "\n";
        } else {
            err_ << kProgram << ": the support file " << bundle.file
                 << " could not be written: " << bundle.problem << "\n";
        }
    }

    void ports(const PortScan& scan) override {
        const std::vector<int> answered = scan.answered();
        out_ << "ports: " << scan.library << " at " << scan.baud << " baud (ComBaud)\n";
        for (const PortTried& p : scan.ports) {
            out_ << portName(p.port) << ": "
                 << (p.answered ? "answered, closed again" : "no answer") << "\n";
        }
        std::string names;
        for (int port : answered) names += (names.empty() ? ": " : ", ") + portName(port);
        out_ << "ports: " << answered.size() << " of " << scan.ports.size() << " answered" << names
             << (scan.interrupted ? ", interrupted" : "") << "\n";
    }

    void versions(const Versions& versions) override {
        out_ << kProgram << " " << versions.program << "\n";
        if (versions.problem.empty()) {
            out_ << "plug-in " << versions.pluginPath << " "
                 << versions.pluginVersion.value_or("unknown") << "\n";
        } else {
            err_ << kProgram << ": " << versions.problem << "\n";
        }
    }

    void failure(const std::string&, const std::string& reason, bool) override {
        clearProgress();
        err_ << kProgram << ": " << reason << "\n";
    }

  private:
    void printFix(const ConfigFixSeen& fix) {
        if (!fix.scan.empty()) out_ << "fix: by the port scan: " << fix.scan << "\n";
        for (const auto& [line, reason] : fix.changes) {
            out_ << "fix: " << (line == 0 ? std::string("file") : "line " + std::to_string(line))
                 << ": " << reason << "\n";
        }
        if (fix.changes.empty() && fix.problem.empty()) out_ << "fix: nothing to change\n";
        out_ << fix.diff;
        if (!fix.suggested.empty())
            out_ << "fix: suggested copy written to " << fix.suggested << "\n";
        if (fix.written) {
            out_ << "fix: " << fix.config << " replaced; the original is kept as " << fix.backup
                 << "\n";
        }
        if (!fix.problem.empty()) err_ << kProgram << ": fix: " << fix.problem << "\n";
    }

    void printPage(const CardRead& read) {
        if (read.page.empty()) return;
        if (read.pageProblem.empty()) {
            out_ << "page: " << read.page << " (holds personal data)\n";
        } else {
            err_ << kProgram << ": the page " << read.page
                 << " could not be written: " << read.pageProblem << "\n";
        }
    }

    void printCard(const CardRead& read) {
        out_ << readTitle(read.command, read.type) << ": card read\n";
        if (identityAnsweredNumberRead(read)) {
            out_ << "note: an identity card answered, not the "
                 << cardTypeLabel(static_cast<HW_CARD_TYPE>(read.type)) << " asked for\n";
        }
        out_ << "card number: " << read.number << "\n";
        if (!read.photo.empty()) {
            printFields(read.fields);
            out_ << "photo: " << read.photo;
            if (read.photoProblem.empty()) {
                out_ << (read.photoExists ? " (exists)" : " (missing)") << "\n";
            } else {
                out_ << " (" << read.photoProblem << ")\n";
            }
        }
        printEvents(observed_.events.size() - std::min(read.events, observed_.events.size()));
        printPage(read);
    }

    void printFields(const std::vector<std::string>& fields) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i >= kLabelledIdentityFields && fields[i].empty()) continue;
            out_ << fieldLabel(i) << ": " << fields[i] << "\n";
        }
    }

    void printEvents(std::size_t first) {
        for (std::size_t i = first; i < observed_.events.size(); ++i) {
            const EventSeen& event = observed_.events[i];
            std::string shown;
            for (const std::string& field : event.fields) {
                if (field.empty()) continue;
                if (!shown.empty()) shown += ", ";
                shown += field;
            }
            out_ << "event " << event.event << ": " << event.fields.size() << " fields: " << shown
                 << "\n";
        }
    }
};

}  // namespace

std::unique_ptr<Printer> makeTextPrinter(std::ostream& out, std::ostream& err,
                                         const Observations& observed) {
    return std::make_unique<TextPrinter>(out, err, observed);
}

}  // namespace vorn_host

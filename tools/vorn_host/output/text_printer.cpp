// The lines for people.
#include <algorithm>
#include <iomanip>
#include <iterator>
#include <set>

#include "tools/vorn_host/output/labels.h"
#include "tools/vorn_host/output/printer.h"
#include "tools/vorn_host/output/text_lines.h"
#include "tools/vorn_host/translations/translation.h"

namespace vorn_host {

namespace {

// The width verdict names are padded to. The advice line indents by one more, for the space after
// the verdict, so the two uses must change together.
constexpr int kVerdictColumn = 5;

class TextPrinter final : public Printer {
  public:
    using Printer::Printer;

    void cardRead(const CardRead& read) override {
        clearProgress();
        if (!read.ok) {
            // Whole lines, an interrupt's included: no fragment is glued on.
            static const char* const kNoCard[2][2] = {
                {N_("{1}: no card ({2} tries)"), N_("{1}: no card ({2} tries), interrupted")},
                {N_("{1}: no card (1 try)"), N_("{1}: no card (1 try), interrupted")}};
            out_ << tr(kNoCard[read.attempts == 1 ? 1 : 0][read.interrupted ? 1 : 0],
                       {readTitle(read.command, read.type), std::to_string(read.attempts)})
                 << "\n";
            printPage(read);
            return;
        }
        printCard(read);
    }

    void cardArrived(const CardRead& read) override {
        out_ << localTimeNow() << " ";
        printCard(read);
        out_ << std::flush;  // a watch is read while it runs
    }

    void cardLeft(const CardRead& read) override {
        out_ << localTimeNow() << " "
             << tr("{1}: card {2} taken away", {readTitle(read.command, read.type), read.number})
             << std::endl;
    }

    void readerChanged(const ReaderChange& change) override {
        const std::string title = readTitle(change.command, change.type);
        const std::string port = portName(change.port);
        out_ << localTimeNow() << " "
             << (change.back ? tr("{1}: reader back on {2}", {title, port})
                             : tr("{1}: reader lost, {2} is gone from the system's serial ports",
                                  {title, port}))
             << std::endl;
    }

    void watchEnded(const std::string& command, int type, int cards, bool interrupted) override {
        static const char* const kEnded[2][2] = {
            {N_("{1}: watch ended, {2} cards seen"),
             N_("{1}: watch ended, {2} cards seen, interrupted")},
            {N_("{1}: watch ended, 1 card seen"),
             N_("{1}: watch ended, 1 card seen, interrupted")}};
        out_ << localTimeNow() << " "
             << tr(kEnded[cards == 1 ? 1 : 0][interrupted ? 1 : 0],
                   {readTitle(command, type), std::to_string(cards)})
             << "\n";
    }

    void info(const DeviceInfo& info) override {
        out_ << tr("reader type: {1} ({2})",
                   {std::to_string(info.readerType), readerTypeName(info.readerType)})
             << "\n";
        out_ << tr("name: {1}", {info.name}) << "\n";
        out_ << tr("device folder: {1}", {info.folder}) << "\n";
        out_ << tr("port: {1}", {std::to_string(info.port)}) << "\n";
        out_ << tr("card types:") << "\n";
        for (const auto& [type, name] : info.cardTypes) {
            out_ << "  " << type << ": " << name << "\n";
        }
        out_ << tr("enabled functions:") << "\n";
        for (int function : info.functions) {
            out_ << "  " << function << ": " << functionName(function) << "\n";
        }
    }

    void blockWrite(const BlockWrite& write) override {
        // Result 0 means written here and anything else not written. The whole template is chosen
        // before tr sees it, and the number is shown in both cases.
        out_ << tr(write.result == 0 ? N_("write block {1}: written (result {2})")
                                     : N_("write block {1}: not written (result {2})"),
                   {std::to_string(write.block), std::to_string(write.result)})
             << "\n";
        // Printed after a failed write too, where it is the data that was meant for the block.
        out_ << tr("data: {1}", {write.data}) << "\n";
    }

    void beep(const BeepDone& beep) override {
        out_ << tr("beep {1}: done (result {2})",
                   {std::to_string(beep.length), std::to_string(beep.result)})
             << "\n";
    }

    void doctorLine(const DoctorLine& line) override {
        // setw holds for the next item only, while std::left stays set on the stream. A verdict
        // longer than the column is not cut; it moves the rest of its line to the right.
        out_ << std::left << std::setw(kVerdictColumn) << verdictName(line.verdict) << " "
             << tr("{1}: {2}", {line.check, line.detail}) << "\n";
        if (!line.advice.empty()) {
            // Five columns and the space make six, which puts the arrow under the check's name.
            out_ << std::string(kVerdictColumn + 1, ' ') << "-> " << line.advice << "\n";
        }
        // Flushed line by line, so a finished check can be read while a later one is still
        // running.
        out_ << std::flush;
    }

    void doctorSearch(const SearchStep& step) override {
        std::string line;
        if (!step.started) {
            line = tr("asking {1}", {portName(step.port)});
        } else if (!step.fixed.empty()) {
            line = tr("[port] fix is set: the reader tries {1} at {2} baud",
                      {step.fixed, std::to_string(step.baud)});
        } else {
            line = tr("the reader searches up to {1} ports at {2} baud, one after another",
                      {std::to_string(step.tries), std::to_string(step.baud)});
        }
        out_ << std::string(kVerdictColumn + 1, ' ') << line << std::endl;
    }

    void doctor(const DoctorReport& report) override {
        out_ << doctorCountsLine(report) << std::endl;
        if (report.fix) writeFixLines(out_, err_, *report.fix);
    }

    void replay(const ReplayReport& report) override { out_ << replayLine(report) << "\n"; }

    void bundle(const BundleWritten& bundle) override {
        // The summary is shown whether or not the file was written.
        for (const std::string& line : bundle.summary) out_ << "  " << line << "\n";
        if (bundle.written) {
            out_ << tr("bundle: written to {1}", {bundle.file}) << "\n";
        } else {
            err_ << kProgram << ": "
                 << tr("the support file {1} could not be written: {2}",
                       {bundle.file, bundle.problem})
                 << "\n";
        }
    }

    void portsStarted(const PortScan& scan) override {
        std::string bauds;
        // The separator goes before every baud but the first: 9600 and 19200 give "9600, 19200".
        for (int baud : scan.bauds) bauds += (bauds.empty() ? "" : ", ") + std::to_string(baud);
        out_ << tr("ports: {1} at {2} baud ({3})", {scan.library, bauds, scan.baudSource})
             << std::endl;
        // Read by atBaud for every later line of the scan, so portsStarted must come before
        // portTried and ports. Without it the lines name the port but leave out the baud.
        severalBauds_ = scan.bauds.size() > 1;
    }

    void portTried(const PortTried& p) override {
        // Flushed after each port, so the scan can be followed as it goes.
        out_ << tr(p.answered ? N_("{1}: answered, closed again") : N_("{1}: no answer"),
                   {atBaud(p)})
             << std::endl;
    }

    void ports(const PortScan& scan) override {
        const std::string answered = std::to_string(scan.answered().size());
        std::set<int> ports;
        std::set<int> bauds;
        std::string names;
        for (const PortTried& p : scan.ports) {
            ports.insert(p.port);
            bauds.insert(p.baud);
            if (p.answered) names += (names.empty() ? "" : tr(", ")) + atBaud(p);
        }
        const std::string portCount = std::to_string(ports.size());
        const std::string baudCount = std::to_string(bauds.size());
        const std::string tries = std::to_string(scan.ports.size());
        // [several bauds][a port answered][interrupted]: whole lines.
        static const char* const kClosing[2][2][2] = {
            {{N_("ports: none of {2} ports answered"),
              N_("ports: none of {2} ports answered, interrupted")},
             {N_("ports: {1} of {3} answered: {5}"),
              N_("ports: {1} of {3} answered: {5}, interrupted")}},
            {{N_("ports: none of {2} ports answered at any of {4} bauds ({3} tries)"),
              N_("ports: none of {2} ports answered at any of {4} bauds ({3} tries), "
                 "interrupted")},
             {N_("ports: {1} of {3} tries answered ({2} ports, each at {4} bauds): {5}"),
              N_("ports: {1} of {3} tries answered ({2} ports, each at {4} bauds): {5}, "
                 "interrupted")}}};
        out_ << tr(kClosing[bauds.size() > 1 ? 1 : 0][names.empty() ? 0 : 1]
                           [scan.interrupted ? 1 : 0],
                   {answered, portCount, tries, baudCount, names})
             << std::endl;
        if (!scan.advice.empty()) out_ << "-> " << scan.advice << std::endl;
    }

    void versions(const Versions& versions) override {
        out_ << kProgram << " " << versions.program << "\n";
        // The program's own version is printed first in either case. A plug-in that loads without
        // telling its version is shown as "unknown", which is no failure.
        if (versions.problem.empty()) {
            out_ << tr("plug-in {1} {2}",
                       {versions.pluginPath, versions.pluginVersion.value_or(tr("unknown"))})
                 << "\n";
        } else {
            err_ << kProgram << ": " << versions.problem << "\n";
        }
    }

    // The command and the flag have no place in the text form; only the reason is shown, after any
    // progress is cleared.
    void failure(const std::string&, const std::string& reason, bool) override {
        clearProgress();
        err_ << kProgram << ": " << reason << "\n";
    }

  private:
    // "COM5", or "COM5 at 9600 baud" when the scan asks at several.
    std::string atBaud(const PortTried& p) const {
        return severalBauds_ ? tr("{1} at {2} baud", {portName(p.port), std::to_string(p.baud)})
                             : portName(p.port);
    }

    // An empty page means none was asked for. A page that could not be written is reported on
    // err_, while the card's own lines stay on out_.
    void printPage(const CardRead& read) {
        if (read.page.empty()) return;
        if (read.pageProblem.empty()) {
            out_ << tr("page: {1} (holds personal data)", {read.page}) << "\n";
        } else {
            err_ << kProgram << ": "
                 << tr("the page {1} could not be written: {2}", {read.page, read.pageProblem})
                 << "\n";
        }
    }

    void printCard(const CardRead& read) {
        out_ << tr("{1}: card read", {readTitle(read.command, read.type)}) << "\n";
        if (identityAnsweredNumberRead(read)) {
            out_ << (read.type == HW_CARD_EM
                         ? tr("note: an identity card answered, not the EM card asked for")
                         : tr("note: an identity card answered, not the Mifare card asked for"))
                 << "\n";
        }
        out_ << tr("card number: {1}", {read.number}) << "\n";
        if (!read.photo.empty()) {
            printFields(read.fields);
            const std::string state = !read.photoProblem.empty() ? read.photoProblem
                                      : read.photoExists         ? tr("exists")
                                                                 : tr("missing");
            out_ << tr("photo: {1} ({2})", {read.photo, state}) << "\n";
        }
        printEvents(observed_.events.size() - std::min(read.events, observed_.events.size()));
        printPage(read);
    }

    void printFields(const std::vector<std::string>& fields) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // An identity field keeps its line even when blank, so a missing value can be seen.
            if (i >= kLabelledIdentityFields && fields[i].empty()) continue;
            out_ << tr("{1}: {2}", {fieldLabel(i), fields[i]}) << "\n";
        }
    }

    void printEvents(std::size_t first) {
        for (std::size_t i = first; i < observed_.events.size(); ++i) {
            const EventSeen& event = observed_.events[i];
            std::string shown;
            for (const std::string& field : event.fields) {
                // Empty fields are left out of the text but still counted: 13 fields with two
                // filled print "13 fields: a, b".
                if (field.empty()) continue;
                if (!shown.empty()) shown += ", ";
                shown += field;
            }
            out_ << tr("event {1}: {2} fields: {3}",
                       {std::to_string(event.event), std::to_string(event.fields.size()), shown})
                 << "\n";
        }
    }

    bool severalBauds_ = false;  // the scan asks at more than one baud
};

}  // namespace

// Callers get the Printer interface only, as TextPrinter is private to this file.
std::unique_ptr<Printer> makeTextPrinter(std::ostream& out, std::ostream& err,
                                         const Observations& observed) {
    return std::make_unique<TextPrinter>(out, err, observed);
}

}  // namespace vorn_host

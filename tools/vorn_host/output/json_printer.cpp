// --json: one object per command, on one line each.
#include "tools/vorn_host/output/json_objects.h"
#include "tools/vorn_host/output/labels.h"
#include "tools/vorn_host/output/printer.h"

namespace vorn_host {

namespace {

class JsonPrinter final : public Printer {
  public:
    using Printer::Printer;

    void cardRead(const CardRead& read) override {
        clearProgress();
        Json object = cardJson(read);
        printReply(object, read.interrupted);
    }

    // Goes through printJson, since the watch goes on: messages and the interrupted mark wait for
    // watchEnded.
    void cardArrived(const CardRead& read) override {
        const std::string now = localTimeNow();
        Json object = cardJson(read);
        object["watch"] = "arrived";
        object["time"] = now;
        printJson(object);
    }

    // Repeats only what identifies the card, its number and any asked type; the fields and photo
    // were in the arrival line.
    void cardLeft(const CardRead& read) override {
        const std::string now = localTimeNow();
        Json object;
        object["command"] = read.command;
        if (read.type != 0) object["type"] = read.type;
        object["watch"] = "left";
        object["time"] = now;
        object["number"] = read.number;
        printJson(object);
    }

    void readerChanged(const ReaderChange& change) override {
        const std::string now = localTimeNow();
        Json object;
        object["command"] = change.command;
        if (change.type != 0) object["type"] = change.type;
        object["watch"] = change.back ? "reader back" : "reader lost";
        object["time"] = now;
        // Here the port is the name from portName, such as "COM5", whereas info gives the number
        // under the same key.
        object["port"] = portName(change.port);
        printJson(object);
    }

    // A watch counts as ok once at least one card came, even if it was interrupted: 3 cards and an
    // interruption give ok true, cards 3 and interrupted true, while no cards give ok false.
    void watchEnded(const std::string& command, int type, int cards, bool interrupted) override {
        const std::string now = localTimeNow();
        Json object;
        object["command"] = command;
        if (type != 0) object["type"] = type;
        object["ok"] = cards > 0;
        object["watch"] = "ended";
        object["time"] = now;
        object["cards"] = cards;
        printReply(object, interrupted);
    }

    void info(const DeviceInfo& info) override {
        Json object;
        object["command"] = "info";
        object["ok"] = true;
        object["reader_type"] = info.readerType;
        object["name"] = info.name;
        object["device_folder"] = info.folder;
        object["port"] = info.port;
        Json cards = Json::array();
        for (const auto& [type, name] : info.cardTypes) {
            Json card;
            card["type"] = type;
            card["name"] = name;
            cards.push_back(card);
        }
        object["card_types"] = cards;
        object["functions"] = info.functions;
        printReply(object);
    }

    void blockWrite(const BlockWrite& write) override {
        Json object;
        object["command"] = "write";
        // Only a result of 0 is success; the raw result is passed on below for the other cases.
        object["ok"] = write.result == 0;
        object["block"] = write.block;
        object["data"] = write.data;
        object["result"] = write.result;
        printReply(object);
    }

    void beep(const BeepDone& beep) override {
        Json object;
        object["command"] = "beep";
        object["ok"] = true;
        object["length"] = beep.length;
        object["result"] = beep.result;
        printReply(object);
    }

    void doctorLine(const DoctorLine& line) override {
        Json object;
        object["command"] = "doctor";
        // update adds the keys of the check after "command", which stays first because the check
        // has no key of that name.
        object.update(doctorLineJson(line));
        printJson(object);
    }

    // The closing object holds every check again, for a script that reads
    // only the last line.
    void doctor(const DoctorReport& report) override {
        const int failures = report.count(Verdict::Fail);
        Json object;
        object["command"] = "doctor";
        // Warnings do not spoil the result: 0 failures and 2 warnings give ok true, and a single
        // failure gives ok false.
        object["ok"] = failures == 0;
        object["failures"] = failures;
        object["warnings"] = report.count(Verdict::Warn);
        Json checks = Json::array();
        for (const DoctorLine& line : report.lines) checks.push_back(doctorLineJson(line));
        object["checks"] = checks;
        Json settings = Json::array();
        for (const SettingSeen& s : report.settings) settings.push_back(settingJson(s));
        object["settings"] = settings;
        // The key is there only when the report carries a fix, so its absence differs from a fix
        // with no changes.
        if (report.fix) object["fix"] = fixJson(*report.fix);
        printReply(object, report.interrupted);
    }

    // Nothing to print before the first port, as the library and speeds come in the closing
    // object; the override is needed because the base method is pure virtual.
    void portsStarted(const PortScan&) override {}

    void portTried(const PortTried& p) override {
        Json object;
        object["command"] = "ports";
        object.update(portJson(p));
        printJson(object);
    }

    void replay(const ReplayReport& report) override {
        Json object;
        object["command"] = "replay";
        object["ok"] = !report.divergence;
        object["trace"] = report.trace;
        object["replayed"] = report.command;
        object["recorded_calls"] = report.recordedCalls;
        object["calls"] = report.calls;
        object["status"] = report.status;
        if (report.divergence) {
            Json divergence;
            divergence["call"] = report.divergence->call;
            divergence["recorded"] = report.divergence->recorded.empty()
                                         ? Json(nullptr)
                                         : Json(report.divergence->recorded);
            divergence["asked"] =
                report.divergence->asked.empty() ? Json(nullptr) : Json(report.divergence->asked);
            object["divergence"] = divergence;
        } else {
            object["divergence"] = nullptr;
        }
        printReply(object);
    }

    void bundle(const BundleWritten& bundle) override {
        Json object;
        object["command"] = "bundle";
        object["ok"] = bundle.written;
        object["file"] = bundle.file;
        object["summary"] = bundle.summary;
        // The error key appears only on failure; file and summary are given either way.
        if (!bundle.written) object["error"] = bundle.problem;
        printReply(object);
    }

    // One object per check: the search's steps are for people watching.
    void doctorSearch(const SearchStep&) override {}

    void ports(const PortScan& scan) override {
        const std::vector<int> answered = scan.answered();
        Json object;
        object["command"] = "ports";
        object["ok"] = !answered.empty();
        object["library"] = scan.library;
        object["baud"] = scan.baud;
        object["bauds"] = scan.bauds;
        Json answeredAt = Json::array();
        for (const PortTried& p : scan.ports) {
            if (p.answered) answeredAt.push_back({{"port", p.port}, {"baud", p.baud}});
        }
        Json ports = Json::array();
        for (const PortTried& p : scan.ports) ports.push_back(portJson(p));
        object["ports"] = ports;
        object["answered"] = answered;
        object["answered_at"] = answeredAt;
        if (!scan.advice.empty()) object["advice"] = scan.advice;
        printReply(object, scan.interrupted);
    }

    void versions(const Versions& versions) override {
        Json plugin;
        plugin["path"] = versions.pluginPath;
        plugin["version"] = versions.pluginVersion ? Json(*versions.pluginVersion) : Json(nullptr);
        Json object;
        object["command"] = "version";
        object["ok"] = versions.problem.empty();
        object["version"] = versions.program;
        object["plugin"] = plugin;
        if (!versions.problem.empty()) object["error"] = versions.problem;
        // Printed without printReply, so this object has no messages list. A problem is told
        // twice, in the object and as a plain line on standard error.
        printJson(object);
        if (!versions.problem.empty()) err_ << kProgram << ": " << versions.problem << "\n";
    }

    void failure(const std::string& command, const std::string& reason, bool interrupted) override {
        // Erases the progress line first, because the reason printed below goes to the same
        // standard error stream.
        clearProgress();
        Json object;
        object["command"] = command;
        object["ok"] = false;
        object["error"] = reason;
        printReply(object, interrupted);
        err_ << kProgram << ": " << reason << "\n";
    }

  private:
    // Ends a command's reply with the messages seen and whether it was interrupted.
    void printReply(Json& object, bool interrupted = false) {
        object["messages"] = messagesJson(observed_);
        // Written only when true, so a script must take a missing key as not interrupted.
        if (interrupted) object["interrupted"] = true;
        printJson(object);
    }

    // An indent of -1 keeps the object on one line, and line breaks inside texts are escaped, so
    // one line is one object. Non-ASCII characters stay as UTF-8. std::endl flushes, so a reading
    // pipe gets each object at once.
    void printJson(const Json& object) {
        // Texts that are not UTF-8 are replaced, never a reason to fail.
        out_ << object.dump(-1, ' ', false, Json::error_handler_t::replace) << std::endl;
    }
};

}  // namespace

// The only way to reach the class from outside this file. The printer keeps references, so both
// streams and the observations must outlive it; in return, messages added later show up in later
// replies.
std::unique_ptr<Printer> makeJsonPrinter(std::ostream& out, std::ostream& err,
                                         const Observations& observed) {
    return std::make_unique<JsonPrinter>(out, err, observed);
}

}  // namespace vorn_host

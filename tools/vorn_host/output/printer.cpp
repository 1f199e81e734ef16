#include "tools/vorn_host/output/printer.h"

#include <algorithm>

#include "tools/vorn_host/output/labels.h"

namespace vorn_host {

void Printer::message(const MessageSeen& message) {
    clearProgress();
    err_ << messageLine(message) << std::endl;
}

void Printer::progress(const std::string& text) {
    // Keeps the widest text since the last erase, so clearProgress also blanks what a longer
    // earlier text left behind.
    progressWidth_ = std::max(progressWidth_, text.size());
    err_ << "\r" << text << std::flush;
}

void Printer::clearProgress() {
    if (progressWidth_ == 0) return;
    err_ << "\r" << std::string(progressWidth_, ' ') << "\r" << std::flush;
    progressWidth_ = 0;
}

void printScan(const PortScan& scan, Printer& printer) {
    printer.portsStarted(scan);
    for (const PortTried& port : scan.ports) printer.portTried(port);
    printer.ports(scan);
}

std::unique_ptr<Printer> makePrinter(bool json, std::ostream& out, std::ostream& err,
                                     const Observations& observed) {
    return json ? makeJsonPrinter(out, err, observed) : makeTextPrinter(out, err, observed);
}

}  // namespace vorn_host

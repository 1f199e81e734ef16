// What vorn-host prints, one printer per format: lines for people, or JSON
// with --json (one object per command; with --watch one line per card
// arriving or leaving and per reader lost or back, with doctor and ports one
// per check or port, then the closing object). Each result of results.h has
// one method here that every printer must write. The streams take UTF-8
// (platform::textOutput).
#pragma once

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>

#include "tools/vorn_host/output/results.h"

namespace vorn_host {

class Printer {
  public:
    Printer(std::ostream& out, std::ostream& err, const Observations& observed)
        : out_(out), err_(err), observed_(observed) {}
    virtual ~Printer() = default;
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // A message box, as one line on standard error, in every format.
    void message(const MessageSeen& message);
    // A line that the next one replaces ("try 2 of 3"); the caller shows it
    // only on a terminal. Every other line erases it first.
    void progress(const std::string& text);
    void clearProgress();

    virtual void cardRead(const CardRead& read) = 0;
    // --watch: a card came, a card went, the watch ended.
    virtual void cardArrived(const CardRead& read) = 0;
    virtual void cardLeft(const CardRead& read) = 0;
    // --watch: the reader lost, or back (readerChanged.back).
    virtual void readerChanged(const ReaderChange& change) = 0;
    virtual void watchEnded(const std::string& command, int type, int cards, bool interrupted) = 0;
    virtual void info(const DeviceInfo& info) = 0;
    virtual void blockWrite(const BlockWrite& write) = 0;
    virtual void beep(const BeepDone& beep) = 0;
    // doctor and ports show each line as soon as it is known, flushed so a
    // pipe has it too; the closing call then sums up.
    virtual void doctorLine(const DoctorLine& line) = 0;
    virtual void doctorSearch(const SearchStep& step) = 0;
    virtual void doctor(const DoctorReport& report) = 0;
    virtual void portsStarted(const PortScan& scan) = 0;
    virtual void portTried(const PortTried& port) = 0;
    virtual void ports(const PortScan& scan) = 0;
    virtual void versions(const Versions& versions) = 0;
    virtual void bundle(const BundleWritten& bundle) = 0;
    // After the replayed command's own output.
    virtual void replay(const ReplayReport& report) = 0;
    // The reader could not be brought up for the command, or the run was
    // interrupted before the command.
    virtual void failure(const std::string& command, const std::string& reason,
                         bool interrupted = false) = 0;

  protected:
    std::ostream& out_;
    std::ostream& err_;
    const Observations& observed_;

  private:
    std::size_t progressWidth_ = 0;  // of the progress line shown; 0 when none
};

// One function per format, each in its own file.
// Prints a scan's lines that a printer shows as they come, after the fact.
void printScan(const PortScan& scan, Printer& printer);

std::unique_ptr<Printer> makeTextPrinter(std::ostream& out, std::ostream& err,
                                         const Observations& observed);
std::unique_ptr<Printer> makeJsonPrinter(std::ostream& out, std::ostream& err,
                                         const Observations& observed);
// The format the command line asks for.
std::unique_ptr<Printer> makePrinter(bool json, std::ostream& out, std::ostream& err,
                                     const Observations& observed);

}  // namespace vorn_host

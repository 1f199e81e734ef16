// What the commands found, as data for the printers (printer.h); what the
// host itself sees (message boxes, events, a port scan) is host/'s. Every text
// here is UTF-8 already: the plug-in's texts (code page 936) and the
// system's (paths, the loader's reasons) are each converted once, when they
// become a text to show.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/vorn_host/host/observations.h"
#include "tools/vorn_host/host/vendor_scan.h"

namespace vorn_host {

// A read (typed) or a poll (IC read of the card number).
struct CardRead {
    std::string command;
    int type = 0;  // the asked card type; 0 for a poll
    bool ok = false;
    int attempts = 0;
    std::string number;
    std::vector<std::string> fields;  // the 13 fields of a read
    bool identityCard = false;        // an identity card answered
    std::string photo;                // in this platform's form; empty unless an identity card
    bool photoExists = false;
    std::string photoProblem;  // why the photo is not where it should be; empty when it is
    std::size_t events = 0;    // read events of this read
    bool interrupted = false;
    std::string page;         // --page: the page written; empty when not asked
    std::string pageProblem;  // why it could not be written; empty when it was
};

// --watch: the reader's COM port left the system's list of serial ports, or
// came back to it.
struct ReaderChange {
    std::string command;
    int type = 0;  // as in CardRead
    int port = 0;
    bool back = false;
};

struct DeviceInfo {
    int readerType = 0;
    std::string name;  // the reader's display name, UTF-8
    std::string folder;
    int port = 0;
    std::vector<std::pair<int, std::string>> cardTypes;
    std::vector<int> functions;  // the enabled ones
};

struct BlockWrite {
    int block = 0;
    std::string data;  // hex of the 16 bytes written
    int result = 0;
};

struct Versions {
    std::string program;
    std::string pluginPath;  // where it is, or was looked for
    std::optional<std::string> pluginVersion;
    std::string problem;  // why the plug-in cannot be loaded; empty when it can
};

struct BeepDone {
    int length = 0;
    int result = 0;
};

enum class Verdict { Ok, Warn, Fail };

struct DoctorLine {
    std::string check;
    Verdict verdict;
    std::string detail;
    std::string advice;  // what to do; empty when nothing
};

struct SettingSeen {
    std::string section;
    std::string key;
    long long value = 0;  // as the plug-in reads it
    std::string source;   // the configuration file, or "default"
    std::string text;     // as written in the file; empty with the default
};

// doctor --fix: the suggested copy of config.ini and what became of it.
struct ConfigFixSeen {
    std::string config;     // config.ini
    std::string suggested;  // config.suggested.ini; empty when none was written
    std::vector<std::pair<std::size_t, std::string>> changes;  // line (0: the file), reason
    std::string diff;                                          // unified
    std::string scan;  // the port scan it went by; empty when none was made
    bool writeAsked = false;
    bool written = false;  // the copy is in config.ini's place
    std::string backup;    // where the original was kept
    std::string problem;   // why nothing (more) was written; empty when all was
};

// doctor's initialisation: the reader's search announced, then each port as
// the reader asks the host's registry for it, right before it tries it.
struct SearchStep {
    bool started = false;  // the announcement; else a port asked
    int tries = 0;         // started: how many ports the reader tries
    std::string fixed;     // started: the ports of [port] fix; empty in search mode
    std::int32_t baud = 0;
    int port = 0;  // asked
};

struct DoctorReport {
    std::vector<DoctorLine> lines;
    std::vector<SettingSeen> settings;
    std::optional<ConfigFixSeen> fix;  // with --fix
    bool interrupted = false;
    int count(Verdict verdict) const {
        int n = 0;
        for (const DoctorLine& line : lines) n += line.verdict == verdict ? 1 : 0;
        return n;
    }
};

// vorn-host replay: the command run on the simulated reader playing a
// site's trace, and where the plug-in's calls first left the recorded ones.
struct ReplayDivergence {
    std::size_t call = 0;  // from 1
    std::string recorded;  // e.g. "VRN_Close(2)"; empty: the recording had ended
    std::string asked;     // empty: the plug-in made no more calls
};

struct ReplayReport {
    std::string trace;              // the trace file
    std::string command;            // the command run, as its words
    std::size_t recordedCalls = 0;  // in the trace
    std::size_t calls = 0;          // that the plug-in made
    std::optional<ReplayDivergence> divergence;
    int status = 0;  // the command's exit status
};

// vorn-host bundle: the support file written.
struct BundleWritten {
    std::string file;
    bool written = false;
    std::string problem;  // why it was not written
    std::vector<std::string> summary;
};
}  // namespace vorn_host

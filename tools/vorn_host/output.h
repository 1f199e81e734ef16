// What vorn-host prints: lines for people, or JSON with --json (one object
// per command; with --watch one line per card arriving or leaving, then the
// closing object). Every text here is UTF-8 already: the plug-in's texts
// (code page 936) and the system's (paths, the loader's reasons) are each
// converted once, when they become a text to show; the streams take UTF-8
// (platform::textOutput).
#pragma once

#include <ctime>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace vorn_host {

struct MessageSeen {
    std::optional<int> code;  // when the host could tell which message it was
    std::string text;
    unsigned int flags;
};

struct EventSeen {
    int event;
    std::vector<std::string> fields;
};

// Message boxes and events of the whole run, in order.
struct Observations {
    std::vector<MessageSeen> messages;
    std::vector<EventSeen> events;
};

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

struct DoctorReport {
    std::vector<DoctorLine> lines;
    std::vector<SettingSeen> settings;
    bool interrupted = false;
    int count(Verdict verdict) const;
};

// vorn-host ports: each port tried, in the order tried.
struct PortTried {
    int port;
    bool answered;
};

struct PortScan {
    std::string library;  // the ThirdInOne.dll asked
    int baud = 0;
    std::vector<PortTried> ports;
    bool interrupted = false;
    std::vector<int> answered() const;
};

class Output {
  public:
    Output(std::ostream& out, std::ostream& err, bool json, const Observations& observed)
        : out_(out), err_(err), json_(json), observed_(observed) {}

    // A message box, as one line on standard error.
    void message(const MessageSeen& message);
    // A line that the next one replaces ("try 2 of 3"); the caller shows it
    // only on a terminal. Every other line erases it first.
    void progress(const std::string& text);
    void clearProgress();
    void cardRead(const CardRead& read);
    // --watch: a card came, a card went, the watch ended.
    void cardArrived(const CardRead& read);
    void cardLeft(const CardRead& read);
    void watchEnded(const std::string& command, int type, int cards, bool interrupted);
    void info(const DeviceInfo& info);
    void blockWrite(const BlockWrite& write);
    void beep(const BeepDone& beep);
    void doctor(const DoctorReport& report);
    void ports(const PortScan& scan);  // in port_scan.cpp
    void versions(const Versions& versions);
    // The reader could not be brought up for the command, or the run was
    // interrupted before the command.
    void failure(const std::string& command, const std::string& reason, bool interrupted = false);

  private:
    void printCard(const CardRead& read);
    void printFields(const std::vector<std::string>& fields);
    void printEvents(std::size_t first);
    // Ends a command's reply with the messages seen and whether it was interrupted.
    void printReply(nlohmann::ordered_json& object, bool interrupted = false);
    void printJson(const nlohmann::ordered_json& object);

    std::ostream& out_;
    std::ostream& err_;
    bool json_;
    const Observations& observed_;
    std::size_t progressWidth_ = 0;  // of the progress line shown; 0 when none
};

// One message box as a line for people: "message 43 [flags 64]: text".
std::string messageLine(const MessageSeen& message);
const char* verdictName(Verdict verdict);
// The local time of a watch line, ISO 8601 with the offset from UTC, e.g.
// "2026-12-24T08:05:09+08:00".
std::string localTimeText(std::time_t when);

}  // namespace vorn_host

// What vorn-host prints: lines for people, or one JSON object per command
// with --json. Every text here is UTF-8 already.
#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace vorn_host {

struct MessageSeen {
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
    std::string photo;                // empty unless an identity card answered
    bool photoExists = false;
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

struct BeepDone {
    int length = 0;
    int result = 0;
};

class Output {
  public:
    Output(std::ostream& out, std::ostream& err, bool json, const Observations& observed)
        : out_(out), err_(err), json_(json), observed_(observed) {}

    void cardRead(const CardRead& read);
    void info(const DeviceInfo& info);
    void blockWrite(const BlockWrite& write);
    void beep(const BeepDone& beep);
    // The reader could not be brought up for the command.
    void failure(const std::string& command, const std::string& reason);

  private:
    void printFields(const std::vector<std::string>& fields);
    void printEvents();
    std::string messagesJson() const;

    std::ostream& out_;
    std::ostream& err_;
    bool json_;
    const Observations& observed_;
};

}  // namespace vorn_host

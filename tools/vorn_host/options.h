// The command line of vorn-host: options from one table, then the command
// word and its arguments.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/hardware.h"

namespace vorn_host {

struct Options {
    std::string root;  // empty: the current folder
    std::string folder = "VORN";
    int language = 936;
    bool translate = false;
    std::string translations;
    bool json = false;
    bool help = false;
    std::optional<HW_CARD_TYPE> cardType;
    int repeat = 1;
    int intervalMs = 1000;
    bool quiet = false;

    std::string command;
    std::vector<std::string> arguments;  // the words after the command
};

struct OptionEntry {
    const char* name;       // with the leading "--"
    const char* valueName;  // null: a switch without value
    const char* help;
    // Stores the value; false when the value is not acceptable.
    bool (*store)(Options& options, const std::string& value);
};

const std::vector<OptionEntry>& optionTable();

struct ParsedCommandLine {
    Options options;
    std::string error;  // empty when the line was understood
};

// Options may stand before or after the command; "--name=value" and
// "--name value" are both accepted.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args);

// The card types that --type names, with their labels for people.
struct CardTypeName {
    const char* name;
    HW_CARD_TYPE type;
    const char* label;
};

const std::vector<CardTypeName>& cardTypeNames();
std::optional<HW_CARD_TYPE> cardTypeFromText(const std::string& text);
std::string cardTypeLabel(HW_CARD_TYPE type);

// A whole decimal number within [low, high], nothing around it.
std::optional<int> parseInteger(const std::string& text, int low, int high);

}  // namespace vorn_host

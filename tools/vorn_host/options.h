// The command line of vorn-host: the global options, then one command with
// the options and arguments that apply to it (CLI11).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/hardware.h"

namespace vorn_host {

struct Options {
    // Global.
    std::string root;  // empty: the current folder
    std::string folder = "VORN";
    int language = 936;
    bool translate = false;
    std::string translations;
    bool json = false;
    bool help = false;
    bool version = false;

    std::string command;
    // read, poll
    std::optional<HW_CARD_TYPE> cardType;
    int repeat = 1;
    int intervalMs = 1000;
    bool quiet = false;
    bool watch = false;
    // write
    int block = 0;
    std::vector<std::uint8_t> data;  // one whole block
    // beep
    int beepLength = 0;
};

struct ParsedCommandLine {
    Options options;
    std::string error;  // empty when the line was understood
    std::string help;   // the help text to print when options.help is set
};

// Pure: reads nothing but the words, prints nothing.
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

// The data of write: 1 to 16 bytes as pairs of hex digits, zero-filled to
// one block of 16; nullopt for anything else.
std::optional<std::vector<std::uint8_t>> parseBlockData(const std::string& hex);

constexpr std::size_t kBlockBytes = 16;
constexpr int kLastBlock = 255;

}  // namespace vorn_host

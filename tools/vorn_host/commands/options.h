// The command line of vorn-host as data: the global options, then one
// command with the options and arguments that apply to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/hardware.h"
#include "tools/vorn_host/host/site.h"

namespace vorn_host {

struct Options : HostOptions {
    // Global, beside the host's.
    bool json = false;
    std::string textLanguage;  // --lang; applied before parsing
    std::string outputFile;    // --output; standard output when empty
    bool help = false;
    bool version = false;

    std::string command;
    // read, poll
    std::optional<HW_CARD_TYPE> cardType;
    int repeat = 1;
    int intervalMs = 1000;
    bool quiet = false;
    bool watch = false;
    std::string page;  // --page: the card as read, as a page (personal data)
    // doctor
    bool fix = false;       // --fix: config.suggested.ini beside config.ini
    bool writeFix = false;  // --write: the copy in config.ini's place
    // bundle
    std::string output;  // --output: the support file; empty: named after the time
    // write
    int block = 0;
    std::vector<std::uint8_t> data;  // one whole block
    // beep
    int beepLength = 0;
    // ports: --baud; empty: ComBaud
    std::string baud;
    // replay <trace> [--config FILE] [--speed X] -- <command>
    std::string replayTrace;
    std::string replayConfig;  // empty: the site's config.ini
    double replaySpeed = 1.0;  // 1: the recorded pace; 0: no pauses
    std::vector<std::string> replayCommand;
};

constexpr std::size_t kBlockBytes = 16;
constexpr int kLastBlock = 255;

}  // namespace vorn_host

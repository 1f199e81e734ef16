// Any bytes as config.ini for doctor --fix, with a port scan made from the
// first bytes: the suggested copy ends every line in CR LF, and a copy made
// from ASCII text needs no fix of its own (fixing it again changes nothing),
// whatever the scan.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/oracles.h"
#include "tools/vorn_host/config_fix/config_fix.h"

using oracle::require;

namespace {

std::string portName(int port) { return "port " + std::to_string(port); }

bool isAscii(const std::string& text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

bool everyLineEndsInCrLf(const std::string& text) {
    if (!text.empty() && text.back() != '\n') return false;
    for (std::size_t i = text.find('\n'); i != std::string::npos; i = text.find('\n', i + 1)) {
        if (i == 0 || text[i - 1] != '\r') return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Byte 0: which ports answered at which of two bauds; the rest is the file.
    std::vector<vorn_host::config_fix::PortScan> scans;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (!bytes.empty()) {
        const auto pick = static_cast<unsigned char>(bytes[0]);
        bytes.erase(0, 1);
        if (pick & 1) {
            scans.push_back({9600, {}});
            scans.push_back({115200, pick & 2 ? std::vector<int>{1001 + (pick >> 4)}
                                              : std::vector<int>{1 + (pick >> 4)}});
        }
    }
    const auto first = vorn_host::config_fix::suggest(bytes, scans, portName);
    require(everyLineEndsInCrLf(first.text), "every line of the copy ends in CR LF");
    require(first.changes.empty() || !first.diff.empty() || first.text != bytes,
            "a change shows in the copy");
    if (isAscii(bytes)) {
        const auto again = vorn_host::config_fix::suggest(first.text, {}, portName);
        require(again.changes.empty(), "a fixed ASCII copy needs no fix");
        require(again.text == first.text, "fixing a fixed copy changes no byte");
    }
    return 0;
}

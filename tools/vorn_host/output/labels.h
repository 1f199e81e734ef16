// The names that every format shows alike: the program's, the card types',
// the ports', a verdict's, a message box's line and a watch line's time.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "host/hardware.h"
#include "tools/vorn_host/output/results.h"

namespace vorn_host {

constexpr const char* kProgram = "vorn-host";

// The card types that --type names, with their labels for people.
struct CardTypeName {
    const char* name;
    HW_CARD_TYPE type;
    const char* label;
};

const std::vector<CardTypeName>& cardTypeNames();
std::optional<HW_CARD_TYPE> cardTypeFromText(const std::string& text);
std::string cardTypeLabel(HW_CARD_TYPE type);

// "USB port 3 (1003)", "COM5", or "port 0" outside both ranges.
std::string portName(int port);

// One message box as a line for people: "message 43 [flags 64]: text".
std::string messageLine(const MessageSeen& message);
const char* verdictName(Verdict verdict);
// "doctor: N failures, M warnings", in the chosen language.
std::string doctorCountsLine(const DoctorReport& report);
// The local time of a watch line, ISO 8601 with the offset from UTC, e.g.
// "2026-12-24T08:05:09.250+08:00", to the millisecond.
std::string localTimeText(std::time_t when, int milliseconds);
// Now, as above: two events in one second keep their order.
std::string localTimeNow();

}  // namespace vorn_host

#include "tools/vorn_host/output/labels.h"

#include <chrono>
#include <cstdio>

#include "hardware_vorn/connection/port_discovery.h"
#include "tools/vorn_host/translations/translation.h"

namespace vorn_host {

// The labels are only marked with N_ here and translated in cardTypeLabel at each use, so the
// table, built once, does not freeze a language.
const std::vector<CardTypeName>& cardTypeNames() {
    static const std::vector<CardTypeName> names = {
        {"em", HW_CARD_EM, N_("EM card")},
        {"mifare", HW_CARD_MIFARE, N_("Mifare card")},
        {"id", HW_CARD_ID_2ND, N_("identity card")},
    };
    return names;
}

// Takes the name or the decimal value of the type. The match is exact, so "em" is found and "EM"
// gives nullopt.
std::optional<HW_CARD_TYPE> cardTypeFromText(const std::string& text) {
    for (const CardTypeName& name : cardTypeNames()) {
        if (text == name.name || text == std::to_string(name.type)) return name.type;
    }
    return std::nullopt;
}

std::string cardTypeLabel(HW_CARD_TYPE type) {
    for (const CardTypeName& name : cardTypeNames()) {
        if (name.type == type) return tr(name.label);
    }
    // A type outside the table still gets a label, with its number in it.
    return tr("card type {1}", {std::to_string(type)});
}

std::string portName(int port) {
    if (port >= vorn::kFirstUsbPort && port <= vorn::kLastUsbPort) {
        // Counts USB ports from 1 for people and keeps the real number in brackets: two above the
        // first USB port is shown as port 3.
        return tr("USB port {1} ({2})",
                  {std::to_string(port - vorn::kFirstUsbPort + 1), std::to_string(port)});
    }
    if (port >= vorn::kFirstComPort && port <= vorn::kLastComPort) {
        return "COM" + std::to_string(port);
    }
    return tr("port {1}", {std::to_string(port)});
}

std::string messageLine(const MessageSeen& message) {
    const std::string flags = std::to_string(message.flags);
    return message.code ? tr("message {1} [flags {2}]: {3}",
                             {std::to_string(*message.code), flags, message.text})
                        : tr("message [flags {1}]: {2}", {flags, message.text});
}

const char* verdictName(Verdict verdict) {
    switch (verdict) {
        case Verdict::Ok:
            return "OK";
        case Verdict::Warn:
            return "WARN";
        case Verdict::Fail:
            return "FAIL";
    }
    return "?";
}

std::string localTimeNow() {
    const auto now = std::chrono::system_clock::now();
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    return localTimeText(std::chrono::system_clock::to_time_t(now), static_cast<int>(milliseconds));
}

std::string localTimeText(std::time_t when, int milliseconds) {
    // Copied at once: both calls may share one buffer.
    const std::tm local = *std::localtime(&when);
    const std::tm utc = *std::gmtime(&when);
    // Local and UTC dates differ by at most one day. Across New Year the day of the year jumps, so
    // the year decides: 02:00 on 1 January against 18:00 on 31 December gives days 1 and (24 + 2 -
    // 18) * 60 = 480 minutes.
    const int days = local.tm_year != utc.tm_year ? (local.tm_year > utc.tm_year ? 1 : -1)
                                                  : local.tm_yday - utc.tm_yday;
    const int offset = (days * 24 + local.tm_hour - utc.tm_hour) * 60 + local.tm_min - utc.tm_min;
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &local);
    char zone[24];
    // The sign is written apart from the absolute value, so -210 minutes becomes "-03:30" with no
    // second minus in the minutes.
    std::snprintf(zone, sizeof zone, ".%03d%c%02d:%02d", milliseconds, offset < 0 ? '-' : '+',
                  (offset < 0 ? -offset : offset) / 60, (offset < 0 ? -offset : offset) % 60);
    return std::string(stamp) + zone;
}

std::string doctorCountsLine(const DoctorReport& report) {
    const int failures = report.count(Verdict::Fail);
    const int warnings = report.count(Verdict::Warn);
    // One whole line for each pair of counts and an interrupt, so that no
    // fragment is glued in: [one failure][one warning][interrupted].
    static const char* const kLines[2][2][2] = {
        {{N_("doctor: {1} failures, {2} warnings"),
          N_("doctor: {1} failures, {2} warnings, interrupted")},
         {N_("doctor: {1} failures, 1 warning"),
          N_("doctor: {1} failures, 1 warning, interrupted")}},
        {{N_("doctor: 1 failure, {2} warnings"),
          N_("doctor: 1 failure, {2} warnings, interrupted")},
         {N_("doctor: 1 failure, 1 warning"), N_("doctor: 1 failure, 1 warning, interrupted")}}};
    return tr(kLines[failures == 1 ? 1 : 0][warnings == 1 ? 1 : 0][report.interrupted ? 1 : 0],
              {std::to_string(failures), std::to_string(warnings)});
}

}  // namespace vorn_host

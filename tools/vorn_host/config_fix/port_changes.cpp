// The changes of the suggested copy that a port scan asks for: the baud
// that answered, and the port when the settings would not reach it.
#include <algorithm>

#include "hardware_vorn/connection/port_discovery.h"
#include "host/ini_file.h"
#include "tools/vorn_host/config_fix/fixer.h"
#include "tools/vorn_host/translations/translation.h"

namespace vorn_host::config_fix {

namespace {

// The plug-in's rules (connection.cpp): with [port] fix it tries ComPort,
// then fix; else every USB port, then COM from comSearchStart(ComPort).
bool reached(int port, std::int32_t comPort, std::int32_t fix) {
    // No port counts as reached at this value, not even ComPort itself, so this test has to stand
    // before the comparison below.
    if (fix == vorn::kUnusableFixedPort) return false;
    if (fix != vorn::kSearchMode) return port == comPort || port == fix;
    return vorn::isUsbPort(port) || port >= vorn::comSearchStart(comPort);
}

}  // namespace

void Fixer::set(vorn::SettingId id, std::int32_t value, const Reasons& reasons,
                std::vector<std::string> values) {
    const vorn::Setting& s = vorn::kSettings[id];
    const std::string text = std::string(s.key) + "=" + std::to_string(value);
    values.push_back(text);
    if (const Given* g = given(id)) {
        out[g->output] = text;
        changes.push_back({g->line, tr(reasons.written, values)});
        for (Given& each : given_) {
            if (each.setting == &s) each.value = value;
        }
        return;
    }
    const std::string section = host_ini::foldName(s.section);
    const auto header = std::find_if(headers_.begin(), headers_.end(),
                                     [&](const auto& h) { return h.first == section; });
    std::size_t at = out.size();
    if (header == headers_.end()) {
        out.push_back(std::string("[") + s.section + "]");
        headers_.emplace_back(section, at);
        ++at;
    } else {
        at = header->second + 1;
    }
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), text);
    for (auto& h : headers_) {
        if (h.second >= at) ++h.second;
    }
    for (Given& g : given_) {
        if (g.output >= at) ++g.output;
    }
    given_.push_back({&s, 0, at, value});
    values.push_back(s.section);
    changes.push_back({0, tr(reasons.added, values)});
}

void Fixer::applyScans(const std::vector<PortScan>& scans) {
    if (scans.empty()) return;
    const std::int32_t baud = valueOf(vorn::kComBaud);
    auto answering = std::find_if(scans.begin(), scans.end(), [&](const PortScan& scan) {
        return scan.baud == baud && !scan.answered.empty();
    });
    if (answering == scans.end()) {
        answering = std::find_if(scans.begin(), scans.end(),
                                 [](const PortScan& scan) { return !scan.answered.empty(); });
        if (answering == scans.end()) return;  // nothing to go by
        set(vorn::kComBaud, answering->baud,
            {N_("no port answers at ComBaud={1}; the reader answered at {2} on {3}; written {4}"),
             N_("no port answers at ComBaud={1}; the reader answered at {2} on {3}; added {4} "
                "under [{5}]")},
            {std::to_string(baud), std::to_string(answering->baud),
             portName_(answering->answered.front())});
    }
    const std::int32_t comPort = valueOf(vorn::kComPort);
    const std::int32_t fix = valueOf(vorn::kFixedPort);
    const std::vector<int>& answered = answering->answered;
    if (std::any_of(answered.begin(), answered.end(),
                    [&](int port) { return reached(port, comPort, fix); })) {
        return;
    }
    const int port = answered.front();
    if (fix != vorn::kSearchMode) {
        set(vorn::kFixedPort, port,
            {N_("the reader does not answer on fix={1} nor on ComPort={2}, which are the ports "
                "tried; it answered on {3}; written {4}"),
             N_("the reader does not answer on fix={1} nor on ComPort={2}, which are the ports "
                "tried; it answered on {3}; added {4} under [{5}]")},
            {std::to_string(fix), std::to_string(comPort), portName_(port)});
        return;
    }
    // Only COM ports below the search's start answered.
    set(vorn::kComPort, port,
        {N_("the search of COM ports starts at COM{1} and the reader answered only below it, on "
            "{2}; written {3}"),
         N_("the search of COM ports starts at COM{1} and the reader answered only below it, on "
            "{2}; added {3} under [{4}]")},
        {std::to_string(vorn::comSearchStart(comPort)), portName_(port)});
}

}  // namespace vorn_host::config_fix

// vorn-host doctor: checks a site without a card and changes nothing on it.
#pragma once

#include <functional>

#include "tools/vorn_host/host/site.h"
#include "tools/vorn_host/output/results.h"
#include "tools/vorn_host/translations/translation.h"

namespace vorn_host {

// The initialisation check's name, which --fix looks for; its lines carry it
// translated.
constexpr const char* kInitialisationCheck = N_("initialisation");

// Every check in order, in the root folder; an interrupt ends them. Each
// check's lines go to shown as soon as the check is done.
// The initialisation's port search goes to search as each port is asked.
using LineShown = std::function<void(const DoctorLine& line)>;
using SearchShown = std::function<void(const SearchStep& step)>;
DoctorReport runDoctorChecks(const HostOptions& options, const Observations& observed,
                             const LineShown& shown, const SearchShown& search = {});

// --fix (fix.cpp): config.suggested.ini from config.ini and, when the
// report's initialisation failed, a port scan; with write, put in place.
ConfigFixSeen fixConfig(const HostOptions& options, const DoctorReport& report, bool write);

}  // namespace vorn_host

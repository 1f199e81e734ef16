// The results as --json writes them: one object, or list, each, with the
// keys that scripts read.
#pragma once

#include <nlohmann/json.hpp>

#include "tools/vorn_host/output/results.h"

namespace vorn_host {

using Json = nlohmann::ordered_json;

Json messagesJson(const Observations& observed);
Json cardJson(const CardRead& read);
Json doctorLineJson(const DoctorLine& line);
Json portJson(const PortTried& p);
Json settingJson(const SettingSeen& s);
Json fixJson(const ConfigFixSeen& fix);

}  // namespace vorn_host

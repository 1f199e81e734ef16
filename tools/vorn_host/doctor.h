// vorn-host doctor: checks a site without a card. Each line is OK, WARN or
// FAIL with the reason and what to do; exit 0 when nothing fails, else 2.
#pragma once

#include "tools/vorn_host/commands.h"

namespace vorn_host {

ExitCode runDoctor(Session& session);

}  // namespace vorn_host

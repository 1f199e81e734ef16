// vorn-host doctor: checks a site without a card. Each line is OK, WARN or
// FAIL with the reason and what to do; exit 0 when nothing fails, else 2.
#include "tools/vorn_host/commands/command.h"
#include "tools/vorn_host/doctor/steps.h"

namespace vorn_host {

ExitCode runDoctor(Session& s) {
    const DoctorReport report = runDoctorChecks(s.options, s.observed);
    s.output.doctor(report);
    if (report.interrupted) return ExitCode::Interrupted;
    return report.count(Verdict::Fail) == 0 ? ExitCode::Ok : ExitCode::InitFailed;
}

}  // namespace vorn_host

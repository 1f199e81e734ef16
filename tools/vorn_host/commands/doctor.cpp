// vorn-host doctor: checks a site without a card. Each line is OK, WARN or
// FAIL with the reason and what to do; exit 0 when nothing fails, else 2.
// With --fix it writes config.suggested.ini, and with --write puts it in
// config.ini's place.
#include "tools/vorn_host/commands/command.h"
#include "tools/vorn_host/doctor/steps.h"

namespace vorn_host {

ExitCode runDoctor(Session& s) {
    DoctorReport report = runDoctorChecks(
        s.options, s.observed, [&](const DoctorLine& line) { s.output.doctorLine(line); },
        [&](const SearchStep& step) { s.output.doctorSearch(step); });
    if (s.options.fix && !report.interrupted) {
        report.fix = fixConfig(s.options, report, s.options.writeFix);
    }
    s.output.doctor(report);
    if (report.interrupted) return ExitCode::Interrupted;
    // --write that could not put the copy in place has failed too.
    const bool writeFailed = report.fix && report.fix->writeAsked && !report.fix->written &&
                             !report.fix->changes.empty();
    return report.count(Verdict::Fail) == 0 && !writeFailed ? ExitCode::Ok : ExitCode::InitFailed;
}

}  // namespace vorn_host

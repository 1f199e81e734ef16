// What a check of the doctor is: a function that adds lines, each a verdict
// with its reason and what to do, to a context that the checks share. What
// one check finds that a later one needs is a named field of SiteFacts.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/vorn_host/host/site.h"
#include "tools/vorn_host/output/results.h"

namespace vorn_host {

struct SiteFacts {
    // config file: config.ini is a FIFO or a device, so opening it may wait.
    bool configBlocks = false;
    // config file, library: why an initialisation could crash or hang the
    // host, and what to do; empty when it is safe to try.
    std::string notTried;
    std::string notTriedAdvice;
    // library: the tracing library has no working real library.
    bool realMissing = false;
};

class DoctorContext {
  public:
    DoctorContext(const HostOptions& hostOptions, const Observations& seen);

    void add(const std::string& check, Verdict verdict, const std::string& detail,
             const std::string& advice = {}) {
        report.lines.push_back({check, verdict, detail, advice});
    }
    void add(const std::vector<DoctorLine>& lines) {
        report.lines.insert(report.lines.end(), lines.begin(), lines.end());
    }

    const HostOptions& options;
    const Observations& observed;    // the message boxes of the whole run
    const std::string deviceFolder;  // as the plug-in names it, relative
    const std::string configPath;    // as the host names it, relative
    SiteFacts facts;
    DoctorReport report;
    // Each step of the initialisation's port search, as it happens; may be empty.
    std::function<void(const SearchStep& step)> searchShown;
};

// One check; steps.cpp lists them in order.
using Check = void (*)(DoctorContext& context);

}  // namespace vorn_host

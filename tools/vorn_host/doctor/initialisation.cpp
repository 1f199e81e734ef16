// The check of the initialisation itself, when no check before found it
// unsafe: the reader brought up as a host brings it up, then closed again.
#include <optional>

#include "hardware_vorn/messages.h"
#include "tools/vorn_host/doctor/check.h"
#include "tools/vorn_host/host/plugin_module.h"
#include "tools/vorn_host/output/labels.h"

namespace vorn_host {

namespace {

const std::string kPortsAdvice =
    std::string(
        "run vorn-host ports to see which port answers at which baud; to see each call "
        "of the host, put the tracing ") +
    kVendorLibrary + " in its place (see docs/troubleshooting.md, \"Seeing each port's answer\")";

}  // namespace

void checkInitialisation(DoctorContext& c) {
    if (!c.facts.notTried.empty()) {
        c.add("initialisation", Verdict::Fail, "not tried: " + c.facts.notTried,
              c.facts.notTriedAdvice);
        return;
    }
    const std::size_t before = c.observed.messages.size();
    PluginModule plugin;
    const std::string reason = bringUpReader(c.options, plugin);
    if (reason.empty()) {
        IHardware& device = *plugin.device();
        c.add("initialisation", Verdict::Ok, portName(device.openPort) + " opened");
        device.terminate();
        return;
    }
    std::optional<int> code;
    for (std::size_t i = before; i < c.observed.messages.size(); ++i) {
        if (c.observed.messages[i].code) code = c.observed.messages[i].code;
    }
    if (code == vorn::messageCode(vorn::MessageId::OpenPortFailed) && c.facts.realMissing) {
        c.add("initialisation", Verdict::Fail,
              "message 130: no port answered, as the tracing library has no real library to ask",
              "mend what the real library lines say");
    } else if (code == vorn::messageCode(vorn::MessageId::OpenPortFailed)) {
        c.add("initialisation", Verdict::Fail, "message 130: the reader answered on no port",
              "check the reader's cable and power, and ComPort, fix and ComBaud above; " +
                  kPortsAdvice);
    } else if (code == vorn::messageCode(vorn::MessageId::LoadLibraryFailed)) {
        c.add("initialisation", Verdict::Fail,
              std::string("message 43: ") + kVendorLibrary + " could not be bound (see above)",
              std::string("mend what the ") + kVendorLibrary + " lines say");
    } else {
        c.add("initialisation", Verdict::Fail, reason);
    }
}

}  // namespace vorn_host

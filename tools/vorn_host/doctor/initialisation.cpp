// The check of the initialisation itself, when no check before found it
// unsafe: the reader brought up as a host brings it up, then closed again.
#include <algorithm>
#include <memory>
#include <optional>

#include "hardware_vorn/connection/port_discovery.h"
#include "hardware_vorn/connection/reader_settings.h"
#include "hardware_vorn/messages.h"
#include "host/seams.h"
#include "tools/vorn_host/doctor/check.h"
#include "tools/vorn_host/doctor/steps.h"
#include "tools/vorn_host/host/plugin_module.h"
#include "tools/vorn_host/output/labels.h"
#include "tools/vorn_host/translations/translation.h"

namespace vorn_host {

namespace {

// The ports the reader tried when [port] fix is set: ComPort, then fix, as
// written (the same port once); empty in search mode.
struct PortsTried {
    // Ready for a message: one port name, or two joined by "and". Empty means that no port is
    // fixed, and checkInitialisation then goes on to its general message.
    std::string names;
    // Chooses between "was tried" and "were tried".
    bool several = false;
};

// Reads the settings again from config.ini and does not ask the plug-in, so the file must be as it
// was when the reader was brought up.
PortsTried fixedPortsTried(const DoctorContext& c) {
    const auto fixed = static_cast<std::int32_t>(vorn::readSetting(vorn::kFixedPort, c.configPath));
    // Neither of these two values names a port, so there is no short list of ports to tell the
    // site about.
    if (fixed == vorn::kSearchMode || fixed == vorn::kUnusableFixedPort) return {};
    const auto configured =
        static_cast<std::int32_t>(vorn::readSetting(vorn::kComPort, c.configPath));
    // With ComPort 5 and fix 3 both ports are named, 5 first; with 3 in both, the port is named
    // once.
    if (configured == fixed) return {portName(fixed), false};
    return {tr("{1} and {2}", {portName(configured), portName(fixed)}), true};
}

// What the reader's search will try, by its own rules: every USB port,
// then COM from its start; with [port] fix, ComPort and fix.
SearchStep searchAnnounced(const DoctorContext& c) {
    SearchStep step;
    step.started = true;
    step.baud = static_cast<std::int32_t>(vorn::readSetting(vorn::kComBaud, c.configPath));
    step.fixed = fixedPortsTried(c).names;
    const auto configured =
        static_cast<std::int32_t>(vorn::readSetting(vorn::kComPort, c.configPath));
    const int usb = vorn::kLastUsbPort - vorn::kFirstUsbPort + 1;
    const int com = std::max(0, vorn::kLastComPort - vorn::comSearchStart(configured) + 1);
    step.tries = step.fixed.empty() ? usb + com : 0;
    return step;
}

// Shows each port the reader asks the host's registry for while it lives (a
// free port is tried next), after the search's announcement at the first:
// a library that is not bound asks for none.
class SearchShownWhileAlive {
  public:
    explicit SearchShownWhileAlive(const DoctorContext& c) {
        if (!c.searchShown) return;
        auto announced = std::make_shared<bool>(false);
        host_seam::setPortQueryHook([shown = c.searchShown, announcement = searchAnnounced(c),
                                     announced](const host_seam::PortCall& call) {
            if (!*announced) shown(announcement);
            *announced = true;
            if (!call.used) shown({false, 0, "", 0, call.port});
        });
    }
    ~SearchShownWhileAlive() { host_seam::setPortQueryHook({}); }
    SearchShownWhileAlive(const SearchShownWhileAlive&) = delete;
    SearchShownWhileAlive& operator=(const SearchShownWhileAlive&) = delete;
};

}  // namespace

void checkInitialisation(DoctorContext& c) {
    const std::string check = tr(kInitialisationCheck);
    if (!c.facts.notTried.empty()) {
        c.add(check, Verdict::Fail, tr("not tried: {1}", {c.facts.notTried}),
              c.facts.notTriedAdvice);
        return;
    }
    const std::size_t before = c.observed.messages.size();
    PluginModule plugin;
    std::string reason;
    {
        const SearchShownWhileAlive search(c);
        reason = bringUpReader(c.options, plugin);
    }
    if (reason.empty()) {
        IHardware& device = *plugin.device();
        c.add(check, Verdict::Ok, tr("{1} opened", {portName(device.openPort)}));
        device.terminate();
        return;
    }
    std::optional<int> code;
    for (std::size_t i = before; i < c.observed.messages.size(); ++i) {
        if (c.observed.messages[i].code) code = c.observed.messages[i].code;
    }
    if (code == vorn::messageCode(vorn::MessageId::OpenPortFailed) && c.facts.realMissing) {
        c.add(check, Verdict::Fail,
              tr("message 130: no port answered, as the tracing library has no real library to "
                 "ask"),
              tr("mend what the real library lines say"));
    } else if (const PortsTried tried = fixedPortsTried(c);
               code == vorn::messageCode(vorn::MessageId::OpenPortFailed) && !tried.names.empty()) {
        c.add(check, Verdict::Fail,
              tr(!tried.several
                     ? N_("message 130: only {1} was tried, because [port] fix is set, and the "
                          "reader did not answer")
                     : N_("message 130: only {1} were tried, because [port] fix is set, and the "
                          "reader did not answer"),
                 {tried.names}),
              tr("check that the reader is on {1} and its cable and power; run vorn-host ports to "
                 "see which port answers, then set fix and ComPort to it, or remove fix to search "
                 "every port",
                 {tried.names}));
    } else if (code == vorn::messageCode(vorn::MessageId::OpenPortFailed)) {
        c.add(check, Verdict::Fail, tr("message 130: the reader answered on no port"),
              tr("check the reader's cable and power, and ComPort, fix and ComBaud above; run "
                 "vorn-host ports to see which port answers at which baud; to see each call of "
                 "the host, put the tracing {1} in its place (see docs/troubleshooting.md, "
                 "\"Seeing each port's answer\")",
                 {kVendorLibrary}));
    } else if (code == vorn::messageCode(vorn::MessageId::LoadLibraryFailed)) {
        c.add(check, Verdict::Fail,
              tr("message 43: {1} could not be bound (see above)", {kVendorLibrary}),
              tr("mend what the {1} lines say", {kVendorLibrary}));
    } else {
        c.add(check, Verdict::Fail, reason);
    }
}

}  // namespace vorn_host

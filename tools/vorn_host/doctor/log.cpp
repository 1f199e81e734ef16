// The check of the plug-in's own log: where it goes at the level configured.
#include "hardware_vorn/connection/reader_settings.h"
#include "hardware_vorn/diagnostics/plugin_log.h"
#include "tools/vorn_host/doctor/check.h"
#include "tools/vorn_host/doctor/site_files.h"
#include "tools/vorn_host/translations/translation.h"

namespace vorn_host {

void checkLog(DoctorContext& c) {
    const vorn::log::Level level = vorn::log::levelFromSetting(
        static_cast<std::int32_t>(vorn::readSetting(vorn::kLogLevel, c.configPath)));
    const std::string folder = absoluteHostPath(c.deviceFolder);
    const std::string check = tr("log");
    // The level's name as the plug-in's log writes it, translated here.
    const std::string levelShown = tr("level {1} ({2})", {std::to_string(static_cast<int>(level)),
                                                          tr(vorn::log::levelName(level))});
    if (level == vorn::log::Level::Off) {
        c.add(check, Verdict::Ok, tr("{1}: no log file is written", {levelShown}));
    } else if (const std::string file = inFolder(folder, vorn::log::kFileName);
               !shapeOf(file).empty() && !isRegularFile(file)) {
        // The plug-in cannot open it, and says nothing.
        c.add(check, Verdict::Warn,
              shapeSentence(
                  file,
                  {nullptr,
                   N_("level {2} is set, but {1} is a folder, not a file: no log is written"),
                   N_("level {2} is set, but {1} is a FIFO (named pipe), not a file: no log is "
                      "written"),
                   N_("level {2} is set, but {1} is a device or socket, not a file: no log is "
                      "written")},
                  {std::to_string(static_cast<int>(level))}),
              tr("remove or rename it, so that the plug-in can write its {1} there, or set [log] "
                 "level=0",
                 {vorn::log::kFileName}));
    } else if (!folderIsWritable(folder)) {
        c.add(check, Verdict::Warn,
              tr("level {1} is set, but {2} is not writable: no log is written",
                 {std::to_string(static_cast<int>(level)), shown(folder)}),
              tr("let the host's user write to the device folder, or set [log] level=0"));
    } else {
        c.add(check, Verdict::Ok,
              tr("{1}: written to {2} at each initialisation, the one before kept as {3}",
                 {levelShown, shown(inFolder(folder, vorn::log::kFileName)),
                  vorn::log::kPreviousFileName}));
    }
}

}  // namespace vorn_host

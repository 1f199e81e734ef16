// The check of the plug-in's own log: where it goes at the level configured.
#include "hardware_vorn/connection/reader_settings.h"
#include "hardware_vorn/diagnostics/plugin_log.h"
#include "tools/vorn_host/doctor/check.h"
#include "tools/vorn_host/doctor/site_files.h"

namespace vorn_host {

void checkLog(DoctorContext& c) {
    const vorn::log::Level level = vorn::log::levelFromSetting(
        static_cast<std::int32_t>(vorn::readSetting(vorn::kLogLevel, c.configPath)));
    const std::string folder = absoluteHostPath(c.deviceFolder);
    const std::string levelShown = "level " + std::to_string(static_cast<int>(level)) + " (" +
                                   vorn::log::levelName(level) + ")";
    if (level == vorn::log::Level::Off) {
        c.add("log", Verdict::Ok, levelShown + ": no log file is written");
    } else if (!folderIsWritable(folder)) {
        c.add("log", Verdict::Warn,
              levelShown + ", but " + shown(folder) + " is not writable: no log is written",
              "let the host's user write to the device folder, or set [log] level=0");
    } else {
        c.add("log", Verdict::Ok,
              levelShown + ": written to " + shown(inFolder(folder, vorn::log::kFileName)) +
                  " at each initialisation, the one before kept as " +
                  vorn::log::kPreviousFileName);
    }
}

}  // namespace vorn_host

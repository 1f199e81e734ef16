// doctor --fix: from config.ini as it is, the copy that the host reads best
// (config.suggested.ini), each change with its reason, and the difference
// as a unified diff; and the safe write that puts the copy in place.
//
// The copy reads exactly as the file does today, except where a change
// says otherwise: every setting of the plug-in's table that the file gives
// is written with the value the plug-in reads from it. Only what is sure is
// mended: the encoding, full-width digits, brackets and "＝", a key given
// twice (the first counts, the rest go), and with a port scan the port and
// baud that answered. Comments, unknown keys and other lines stay as they
// are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vorn_host::config_fix {

// What one scan of the ports at one baud found, in the search's order.
struct PortScan {
    std::int32_t baud = 0;
    std::vector<int> answered;
};

struct Change {
    std::size_t line = 0;  // in config.ini, from 1; 0 for the whole file
    std::string reason;    // UTF-8
};

struct Suggestion {
    std::string text;  // config.suggested.ini: code page 936, lines ending in CR LF
    std::vector<Change> changes;
    std::string diff;  // unified, UTF-8; empty when no line differs
};

// How vorn-host names a port ("USB port 1 (1001)", "COM5").
using PortName = std::function<std::string(int port)>;

// original: config.ini's bytes. scans: none, or the scan at the file's
// baud first, then any at other bauds.
Suggestion suggest(const std::string& original, const std::vector<PortScan>& scans,
                   const PortName& portName);

// The value that a copy's text gives the plug-in for one of its settings
// (a vorn::SettingId), as the host reads it.
std::int32_t settingIn(const std::string& text, int settingId);

// The file calls of the write, so that a test can make any of them fail.
class Files {
  public:
    virtual ~Files() = default;
    virtual bool exists(const std::string& path) = 0;
    // The file's bytes; false when it cannot be read.
    virtual bool read(const std::string& path, std::string& bytes) = 0;
    // Creates a file that must not exist yet; nothing is left after a failure.
    virtual bool writeNew(const std::string& path, const std::string& bytes,
                          std::string& reason) = 0;
    // source over target in one step.
    virtual bool replace(const std::string& source, const std::string& target,
                         std::string& reason) = 0;
    virtual void remove(const std::string& path) = 0;
};

// The platform's own calls.
Files& systemFiles();

struct WriteOutcome {
    bool written = false;
    std::string backup;  // where the original was kept, in the system's form
    std::string error;   // why nothing was put in place, in the system's form
};

// Names of the files beside config.ini.
std::string suggestedPath(const std::string& configPath);
// config.ini.bak, or config.ini.bak.N for the first N from 1 that is free.
std::string backupPath(const std::string& configPath, Files& files);

// Writes the copy beside config.ini (config.suggested.ini), replacing an
// older copy in one step.
bool writeSuggested(const std::string& configPath, const std::string& text, Files& files,
                    std::string& reason);

// Keeps original as the backup, then puts text in config.ini's place in one
// step. Stops before touching config.ini when the backup cannot be written
// whole, when config.ini no longer holds original, or when the new text
// cannot be written whole beside it.
WriteOutcome writeInPlace(const std::string& configPath, const std::string& original,
                          const std::string& text, Files& files);

}  // namespace vorn_host::config_fix

// Putting the suggested copy in place: the original is kept first, under a
// name no earlier backup has, and config.ini is replaced in one step.
#include <string>

#include "platform/platform.h"
#include "platform/site_files.h"
#include "platform/tooling.h"
#include "tools/vorn_host/config_fix/config_fix.h"
#include "tools/vorn_host/file_target/file_target.h"
#include "tools/vorn_host/translations/translation.h"

namespace vorn_host::config_fix {

namespace {

// Enough for every backup a site keeps; past it the write gives up.
constexpr int kMostBackups = 1000;

class SystemFiles : public Files {
  public:
    bool exists(const std::string& path) override {
        return platform::pathKind(path) != platform::PathKind::Missing;
    }
    bool read(const std::string& path, std::string& bytes) override {
        const std::optional<std::string> content = platform::regularFileContent(path);
        if (!content) return false;
        bytes = *content;
        return true;
    }
    bool writeNew(const std::string& path, const std::string& bytes, std::string& reason) override {
        return platform::writeNewFile(path, bytes, reason);
    }
    bool replace(const std::string& source, const std::string& target,
                 std::string& reason) override {
        // The reasons here are in the system's form, as the system's own are.
        reason = platform::utf8ToSystem(refusalToReplace(target));
        return reason.empty() && platform::replaceFile(source, target, reason);
    }
    void remove(const std::string& path) override { platform::removeFile(path); }
};

std::string siblingPath(const std::string& configPath, const std::string& name) {
    const std::string folder = platform::parentFolder(configPath);
    return folder.empty() ? name : platform::joinPath(folder, name);
}

// Writes text beside target under a name of ours, then moves it over target.
bool replaceWith(const std::string& target, const std::string& text, Files& files,
                 std::string& reason) {
    const std::string temporary = target + ".vorn-new";
    files.remove(temporary);  // left by a run that was stopped
    if (!files.writeNew(temporary, text, reason)) return false;
    if (!files.replace(temporary, target, reason)) {
        files.remove(temporary);
        return false;
    }
    return true;
}

}  // namespace

Files& systemFiles() {
    static SystemFiles files;
    return files;
}

std::string suggestedPath(const std::string& configPath) {
    return siblingPath(configPath, "config.suggested.ini");
}

std::string backupPath(const std::string& configPath, Files& files) {
    const std::string first = configPath + ".bak";
    if (!files.exists(first)) return first;
    for (int n = 1; n < kMostBackups; ++n) {
        const std::string numbered = first + "." + std::to_string(n);
        if (!files.exists(numbered)) return numbered;
    }
    return "";
}

bool writeSuggested(const std::string& configPath, const std::string& text, Files& files,
                    std::string& reason) {
    return replaceWith(suggestedPath(configPath), text, files, reason);
}

WriteOutcome writeInPlace(const std::string& configPath, const std::string& original,
                          const std::string& text, Files& files) {
    WriteOutcome outcome;
    // writeNew never replaces: a backup that appears meanwhile makes it
    // fail, and the next free name is taken.
    std::string reason;
    for (int tries = 0; tries < kMostBackups && outcome.backup.empty(); ++tries) {
        const std::string backup = backupPath(configPath, files);
        if (backup.empty()) break;
        if (files.writeNew(backup, original, reason)) {
            outcome.backup = backup;
        } else if (!files.exists(backup)) {
            outcome.error = tr("the original could not be kept as {1}: {2}", {backup, reason});
            return outcome;
        }
    }
    if (outcome.backup.empty()) {
        outcome.error = tr("no free name for a backup beside {1}", {configPath});
        return outcome;
    }
    std::string now;
    if (!files.read(configPath, now) || now != original) {
        outcome.error =
            tr("{1} changed while it was being fixed; it was left as it is", {configPath});
        return outcome;
    }
    if (!replaceWith(configPath, text, files, reason)) {
        outcome.error = tr("the fixed copy could not be put in place: {1}", {reason});
        return outcome;
    }
    outcome.written = true;
    return outcome;
}

}  // namespace vorn_host::config_fix

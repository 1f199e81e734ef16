// vorn-host-check: drives hardware_VORN.dll through the host framework it
// was built against, and nothing else, before a real host loads it.
//   vorn-host-check [--lang zh|en] [--keep] <hardware_VORN.dll> <simulated ThirdInOne.dll>
// One line per check; exit 0 when all passed, 1 when one failed, 2 when the
// check could not run.
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/tooling.h"
#include "platform/user_language.h"
#include "tools/host_check/check_report.h"
#include "tools/host_check/reader_checks.h"
#include "tools/host_check/scratch_site.h"

namespace {

constexpr int kAllPassed = 0;
constexpr int kSomeFailed = 1;
constexpr int kCannotRun = 2;
constexpr const char* kDeviceFolder = "VORN";

struct Options {
    host_check::Language language = host_check::Language::Chinese;
    bool keep = false;
    std::vector<std::string> files;
    bool valid = true;
};

Options parse(const std::vector<std::string>& args) {
    Options options;
    options.language = host_check::languageFromLocale(platform::userLanguage());
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--keep") {
            options.keep = true;
        } else if (args[i] == "--lang" && i + 1 < args.size()) {
            const std::string& language = args[++i];
            options.valid &= language == "zh" || language == "en";
            options.language =
                language == "en" ? host_check::Language::English : host_check::Language::Chinese;
        } else {
            options.files.push_back(args[i]);
        }
    }
    options.valid &= options.files.size() == 2;
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parse(std::vector<std::string>(argv + 1, argv + argc));
    host_check::Report report(platform::textOutput(), options.language);
    if (!options.valid) {
        report.note("usage");
        return kCannotRun;
    }
    // Both paths are taken before the check enters its scratch folder.
    const std::string plugin = platform::absolutePath(options.files[0]);
    std::string why;
    const std::string site = host_check::makeScratchSite(options.files[1], kDeviceFolder, why);
    if (site.empty()) {
        report.note("site-failed", {options.files[1], why});
        return kCannotRun;
    }
    report.note("site", {site});
    const std::string previous = platform::currentDirectory();
    platform::changeDirectory(platform::utf8ToSystem(site));

    host_check::runReaderChecks(report, plugin, kDeviceFolder, host_check::kTestCards);

    platform::changeDirectory(previous);
    if (!options.keep) host_check::removeScratchSite(site);
    if (report.failures() == 0) {
        report.note("summary-ok", {std::to_string(report.checks())});
        return kAllPassed;
    }
    report.note("summary-failed",
                {std::to_string(report.checks()), std::to_string(report.failures())});
    return kSomeFailed;
}

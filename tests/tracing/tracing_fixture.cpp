/*
 * Builds a per-test device folder with the tracing library under the vendor's file name, so the
 * plug-in loads it in place of the real one. Tests add a real reader and settings first, then call
 * plugin(), which loads on first use, and afterwards compare the two trace logs.
 */
#include "tracing_fixture.h"

#include "hardware_vorn/connection/vendor_api.h"

namespace fs = std::filesystem;

namespace tracing_test {

namespace {
// The built library's file name; the plug-in loads it under its own name.
constexpr const char* kLibraryFile = "ThirdInOne.dll";
constexpr const char* kSettingsFile = "tracing.ini";
constexpr const char* kScenarioFile = "scenario.txt";
constexpr const char* kTraceFile = "trace.log";
}  // namespace

TracingTest::TracingTest() {
    // Without an overwrite option this throws if the target already exists, so the workspace must
    // start without it.
    fs::copy_file(vorn_test::binDirectory() / "tracing" / kLibraryFile, tracingLibrary());
    workspace.writeConfig("");
}

// Unloads the plug-in while the workspace and recorders still exist.
TracingTest::~TracingTest() { plugin_.reset(); }

fs::path TracingTest::tracingLibrary() const {
    return workspace.deviceDirectory() / vorn::kVendorLibraryName;
}

// For "maker/ThirdInOne.dll" the parent is the maker folder, so realTrace() reads maker/trace.log;
// a bare file name would share tracingTrace()'s log.
fs::path TracingTest::realLibrary(const std::string& relativePath) const {
    return (workspace.deviceDirectory() / relativePath).lexically_normal();
}

void TracingTest::installRealReader(const std::string& relativePath, const std::string& scenario,
                                    const std::string& variant) {
    fs::path source = vorn_test::binDirectory() / "simulated";
    if (!variant.empty()) source /= variant;
    const fs::path target = realLibrary(relativePath);
    fs::create_directories(target.parent_path());
    fs::copy_file(source / kLibraryFile, target, fs::copy_options::overwrite_existing);
    vorn_test::writeFile(target.parent_path() / kScenarioFile, scenario);
}

void TracingTest::writeSettings(const std::string& text) {
    vorn_test::writeFile(workspace.deviceDirectory() / kSettingsFile, text);
}

std::vector<std::string> TracingTest::tracingTrace() const {
    return vorn_test::readTraceLines(workspace.deviceDirectory() / kTraceFile);
}

std::vector<std::string> TracingTest::realTrace(const std::string& relativePath) const {
    return vorn_test::readTraceLines(realLibrary(relativePath).parent_path() / kTraceFile);
}

vorn_test::LoadedPlugin& TracingTest::plugin() {
    if (!plugin_) {
        plugin_ = std::make_unique<vorn_test::LoadedPlugin>(workspace.folder());
        // Non-fatal: the failed object is kept and returned, and later calls don't retry until
        // unloadPlugin().
        if (!plugin_->loaded()) ADD_FAILURE() << plugin_->error();
    }
    return *plugin_;
}

DirectLoad::DirectLoad(const fs::path& library)
    : handle_(platform::loadLibrary(library.string())) {}

DirectLoad::~DirectLoad() { release(); }

void DirectLoad::release() {
    platform::releaseLibrary(handle_);
    // Makes loaded() false and stops the destructor from releasing the same handle again.
    handle_ = nullptr;
}

}  // namespace tracing_test

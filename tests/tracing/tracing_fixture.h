// A host folder whose device folder holds the tracing library as
// ThirdInOne.dll, with the simulated reader standing in for the maker's
// library wherever a case puts it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "device_workspace.h"
#include "host/seams.h"
#include "loaded_plugin.h"
#include "platform/tooling.h"
#include "recorders.h"
#include "sample_cards.h"
#include "vendor/vrn_api.h"

namespace tracing_test {

// The identity card the cases read, as the scenario writes it (UTF-8).
using vorn_test::kIdentityNumber;
// The suites' identity card, as the simulated reader's scenario.
inline const char* identityCard() { return vorn_test::kIdentityScenario; }
constexpr const char* kDefaultRealName = "ThirdInOne.real.dll";
// Where most cases put the real library, so that its trace.log is its own.
constexpr const char* kMakerFolderReal = "maker/ThirdInOne.dll";
constexpr const char* kMakerFolderSetting = "[trace]\nlibrary = maker\\ThirdInOne.dll\n";

class TracingTest : public ::testing::Test, private vorn_test::FreshHost {
  protected:
    TracingTest();
    ~TracingTest() override;

    // Copies the simulated reader (a variant lacking one entry when given) to
    // relativePath under the device folder, with the scenario beside it.
    void installRealReader(const std::string& relativePath, const std::string& scenario,
                           const std::string& variant = "");
    void writeSettings(const std::string& text);

    std::filesystem::path tracingLibrary() const;
    std::filesystem::path realLibrary(const std::string& relativePath) const;
    // trace.log beside the tracing library, and beside the real one.
    std::vector<std::string> tracingTrace() const;
    std::vector<std::string> realTrace(const std::string& relativePath) const;

    // The plug-in, loaded once per case as the host loads it.
    vorn_test::LoadedPlugin& plugin();
    void unloadPlugin() { plugin_.reset(); }
    std::vector<host_seam::MessageBoxCall> boxes() const {
        return host_seam::journal().messageBoxes;
    }

    vorn_test::DeviceWorkspace workspace;
    vorn_test::SleepRecorder sleeps;
    vorn_test::EventRecorder events;

  private:
    vorn_test::SilentMessageBoxes silentBoxes_;
    std::unique_ptr<vorn_test::LoadedPlugin> plugin_;
};

// The tracing library loaded directly, with its entries bound by name.
class DirectLoad {
  public:
    explicit DirectLoad(const std::filesystem::path& library);
    ~DirectLoad();
    DirectLoad(const DirectLoad&) = delete;
    DirectLoad& operator=(const DirectLoad&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    platform::LibraryHandle handle() const { return handle_; }
    void release();

    // The entry of that name; throws when it is missing, which fails the case.
    template <typename EntryType>
    EntryType entry(const char* name) const {
        const platform::Entry found = platform::findEntry(handle_, name);
        if (found == nullptr) throw std::runtime_error(std::string(name) + " is not exported");
        return reinterpret_cast<EntryType>(found);
    }

  private:
    platform::LibraryHandle handle_;
};

}  // namespace tracing_test

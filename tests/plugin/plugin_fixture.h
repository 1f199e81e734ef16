// A fresh host, a device folder with the simulated reader and a fresh load
// of the plug-in for every case.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "device_workspace.h"
#include "host/seams.h"
#include "loaded_plugin.h"
#include "recorders.h"
#include "sample_cards.h"

namespace vorn_test {

// The block number with which the IC read asks for the card's number.
constexpr int kAskForNumber = -1;

class PluginTest : public ::testing::Test, private FreshHost {
  protected:
    // The device folder's name, "VORN" unless a case needs another.
    explicit PluginTest(std::string folder = "VORN");
    ~PluginTest() override;

    // Loads the module (once per case) and returns its reader.
    LoadedPlugin& plugin();
    IHardware& device() { return plugin().device(); }
    ItfCardReaderIC& ic() { return plugin().ic(); }
    ItfCardReader2nd& reader2nd() { return plugin().reader2nd(); }

    // Initialises through the device base and forgets what that recorded.
    bool initializeAndClear();
    // The same, with these settings and a reader on USB 1001 holding these
    // cards.
    void start(const std::string& config, const std::string& cards);
    void clearRecords();

    std::vector<std::string> hostCalls() const { return host_seam::journal().calls; }
    std::vector<host_seam::MessageBoxCall> boxes() const {
        return host_seam::journal().messageBoxes;
    }
    std::vector<std::string> callsStartingWith(const std::string& prefix) const;

    DeviceWorkspace workspace;
    SleepRecorder sleeps;
    EventRecorder events;

  private:
    SilentMessageBoxes silentBoxes_;
    std::unique_ptr<LoadedPlugin> plugin_;
};

// The lines of calls that start with prefix, in order.
std::vector<std::string> linesStartingWith(const std::vector<std::string>& lines,
                                           const std::string& prefix);

}  // namespace vorn_test

// The gtest fixture of the suite: one device folder with the full reader,
// loaded.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "reader_fixture.h"

namespace sim_test {

class ReaderTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(device.load()) << device.libraryPath(); }

    const Entries& vrn() const { return device.vrn(); }

    // Writes the scenario and opens its port (at the scenario's baud or 9600),
    // then forgets the trace so far.
    void openWith(const std::string& scenario, int port = 1001, int baud = 9600) {
        device.writeScenario(scenario);
        ASSERT_EQ(vrn().init(port, baud), 1) << scenario;
        device.clearTrace();
    }

    DeviceFolder device;
};

}  // namespace sim_test

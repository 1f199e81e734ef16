// CHardwareMgr: the device list and the port registries (host/hardware.h).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "host/hardware.h"
#include "host/seams.h"
#include "plain_device.h"

namespace {

using NullDevice = host_test::PlainDevice;

// Checks that the manager keeps its devices in order and COM and USB claims apart, and that the
// host journal records calls made on it. The manager is one shared instance, so a device or claim
// left by one test would show up in the next. The fixture therefore resets the host on both sides
// of each test, and the exact list comparisons below rely on that clean start.
class HardwareMgr : public testing::Test {
  protected:
    void SetUp() override { host_seam::resetHost(); }
    void TearDown() override { host_seam::resetHost(); }
    CHardwareMgr& mgr = *CHardwareMgr::Instance();
};

}  // namespace

TEST_F(HardwareMgr, IsOneInstance) {
    EXPECT_NE(CHardwareMgr::Instance(), nullptr);
    EXPECT_EQ(CHardwareMgr::Instance(), CHardwareMgr::Instance());
}

TEST_F(HardwareMgr, AddsAndRemovesDevices) {
    NullDevice a;
    NullDevice b;
    EXPECT_EQ(mgr.addHardware(&a), 0);
    EXPECT_EQ(mgr.addHardware(&b), 0);
    // A device already in the list is refused with -1 and the list stays unchanged: the next check
    // still finds &a once, ahead of &b, in the order of adding.
    EXPECT_EQ(mgr.addHardware(&a), -1);
    EXPECT_EQ(mgr.hardwares(), (std::vector<IHardware*>{&a, &b}));
    EXPECT_EQ(mgr.removeHardware(&a), 0);
    EXPECT_EQ(mgr.removeHardware(&a), -1);
    EXPECT_EQ(mgr.hardwares(), (std::vector<IHardware*>{&b}));
    // Refused calls are journaled too: five entries, although only two adds and one removal
    // succeeded. Reading hardwares() leaves no entry.
    EXPECT_EQ(host_seam::journal().calls,
              (std::vector<std::string>{"addHardware", "addHardware", "addHardware",
                                        "removeHardware", "removeHardware"}));
}

TEST_F(HardwareMgr, PortRegistries) {
    EXPECT_FALSE(mgr.isComUsed(5));
    EXPECT_TRUE(mgr.setComUsed(5, true));
    EXPECT_TRUE(mgr.isComUsed(5));
    EXPECT_FALSE(mgr.isUsbUsed(5));  // COM and USB are separate registries
    EXPECT_TRUE(mgr.setUsbUsed(1001, true));
    EXPECT_TRUE(mgr.isUsbUsed(1001));
    EXPECT_TRUE(mgr.setUsbUsed(1001, false));
    EXPECT_FALSE(mgr.isUsbUsed(1001));
    EXPECT_TRUE(mgr.setComUsed(5, false));
    EXPECT_TRUE(mgr.setComUsed(5, false));  // releasing twice is fine
    EXPECT_FALSE(mgr.isComUsed(5));

    const host_seam::Journal journal = host_seam::journal();
    EXPECT_EQ(journal.calls,
              (std::vector<std::string>{"isComUsed(5)=0", "setComUsed(5,1)", "isComUsed(5)=1",
                                        "isUsbUsed(5)=0", "setUsbUsed(1001,1)", "isUsbUsed(1001)=1",
                                        "setUsbUsed(1001,0)", "isUsbUsed(1001)=0",
                                        "setComUsed(5,0)", "setComUsed(5,0)", "isComUsed(5)=0"}));
    // Every call above concerns a port, so portCalls has the same indexes as calls: 4 is
    // setUsbUsed(1001,1) and 5 the query after it. ASSERT ends the test here on a wrong size,
    // before the indexing below could run past the end.
    ASSERT_EQ(journal.portCalls.size(), 11u);
    EXPECT_EQ(journal.portCalls[0].operation, "isComUsed");
    EXPECT_EQ(journal.portCalls[0].port, 5);
    EXPECT_FALSE(journal.portCalls[0].used);
    EXPECT_EQ(journal.portCalls[1].operation, "setComUsed");
    EXPECT_TRUE(journal.portCalls[1].used);
    EXPECT_EQ(journal.portCalls[4].operation, "setUsbUsed");
    EXPECT_EQ(journal.portCalls[4].port, 1001);
    EXPECT_TRUE(journal.portCalls[5].used);  // the answer of a query
}

TEST_F(HardwareMgr, ResetForgetsDevicesAndClaims) {
    NullDevice a;
    mgr.addHardware(&a);
    mgr.setComUsed(3, true);
    mgr.setUsbUsed(7, true);
    // This is the manager's own reset, not resetHost(), so the device list and both registries
    // must be emptied by the manager itself.
    mgr.reset();
    EXPECT_TRUE(mgr.hardwares().empty());
    EXPECT_FALSE(mgr.isComUsed(3));
    EXPECT_FALSE(mgr.isUsbUsed(7));
}

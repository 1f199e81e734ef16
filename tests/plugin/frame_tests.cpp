// Loading, registration, unloading and the identity queries of the reader.
#include <gtest/gtest.h>

#include <algorithm>

#include "expected_texts.h"
#include "host/translation.h"
#include "platform/tooling.h"
#include "plugin_fixture.h"

namespace vorn_test {
namespace {

using FrameTest = PluginTest;

TEST_F(FrameTest, LoadingRegistersOneReaderWithItsInterfaceTwice) {
    IHardware& reader = device();
    EXPECT_EQ(CHardwareMgr::Instance()->hardwares().size(), 1u);
    EXPECT_FALSE(reader.isInitialized());

    // Both interfaces lead to the one shared IFunction part.
    IFunction* viaIc = static_cast<IFunction*>(&ic());
    IFunction* via2nd = static_cast<IFunction*>(&reader2nd());
    EXPECT_EQ(viaIc, via2nd);
    // Both upcasts end at the same address, so the list holds one pointer twice: one entry for
    // each interface, matching the two addFuncInfo calls checked next.
    EXPECT_EQ(reader.funcInfos(), (std::vector<IFunction*>{viaIc, viaIc}));
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"addFuncInfo", "addFuncInfo", "addHardware"}));
}

TEST_F(FrameTest, UnloadingAnIdleReaderRemovesAndDestroysItWithoutClosing) {
    plugin();
    // Clearing after the first plugin() call leaves only what unload() causes in the lists
    // compared below.
    clearRecords();
    plugin().unload();

    EXPECT_TRUE(CHardwareMgr::Instance()->hardwares().empty());
    // The reader leaves the device list first, then each of its two function entries is withdrawn,
    // and the terminate call comes last.
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"removeHardware", "removeFuncInfo",
                                                     "removeFuncInfo", "terminate"}));
    // The port was never opened, so no VRN_Close may show here.
    EXPECT_TRUE(workspace.trace().empty());
    EXPECT_FALSE(platform::isLibraryLoaded(LoadedPlugin::modulePath()));
}

TEST_F(FrameTest, UnloadingAnInitialisedReaderTerminatesItBeforeDestroyingIt) {
    ASSERT_TRUE(initializeAndClear());
    plugin().unload();

    EXPECT_EQ(hostCalls(),
              (std::vector<std::string>{"removeHardware", "setInitialized(0)", "removeFuncInfo",
                                        "removeFuncInfo", "terminate"}));
    EXPECT_EQ(workspace.trace(), (std::vector<std::string>{"VRN_Close(1001) = 1"}));
    EXPECT_FALSE(platform::isLibraryLoaded(LoadedPlugin::modulePath()));
}

TEST_F(FrameTest, EachLoadMakesANewReader) {
    for (int load = 0; load < 3; ++load) {
        LoadedPlugin again(workspace.folder());
        ASSERT_TRUE(again.loaded());
        // A reader left over from an earlier round would make this 2, so the count checks the
        // previous unload as well as this load.
        EXPECT_EQ(CHardwareMgr::Instance()->hardwares().size(), 1u);
        again.unload();
        EXPECT_TRUE(CHardwareMgr::Instance()->hardwares().empty());
        EXPECT_FALSE(platform::isLibraryLoaded(LoadedPlugin::modulePath()));
    }
}

TEST_F(FrameTest, ReportsTypeAndEnabledFunctions) {
    EXPECT_EQ(device().getHardwareType(), 4);
    const std::vector<int> enabled = {0, 3, 4, 5};
    // Covers every value from -1 to 7 and some far outside. Function 3 is counted once in the list
    // and must be enabled; 6, -100 and 1 << 30 are counted zero times and must give a plain false.
    for (int function : {-100, -1, 0, 1, 2, 3, 4, 5, 6, 7, 100, 1 << 30}) {
        const bool expected = std::count(enabled.begin(), enabled.end(), function) > 0;
        EXPECT_EQ(device().isFunctionEnabled(static_cast<HW_FUNCTION>(function)), expected)
            << "function " << function;
    }
}

TEST_F(FrameTest, SupportedCardTypesAreIdentityMifareAndEmWithTheHostsNames) {
    std::map<HW_CARD_TYPE, std::string> first = device().getSupportedCardType();
    std::vector<int> keys;
    for (const auto& entry : first) {
        keys.push_back(entry.first);
        EXPECT_EQ(entry.second, getCardName(entry.first));
    }
    // A map is walked in ascending key order, so the keys can be compared with a sorted list.
    EXPECT_EQ(keys, (std::vector<int>{1, 7, 8}));

    // Changes the caller's map only. The next call must still give the host's name for the lowest
    // key, which shows that callers share no state through the result.
    first.begin()->second = "changed";
    EXPECT_EQ(device().getSupportedCardType().begin()->second, getCardName(HW_CARD_ID_2ND));
}

TEST_F(FrameTest, FileNamesAndScanAnswerTheirFixedValues) {
    EXPECT_EQ(reader2nd().getHeadFileName(), "");
    EXPECT_EQ(reader2nd().getTotalFileName(), "");
    EXPECT_FALSE(reader2nd().scanImg(nullptr));
    EXPECT_FALSE(reader2nd().scanImg("C:\\img\\photo.bmp"));
}

TEST_F(FrameTest, NameThroughTheDeviceBaseIsTheHostsAnswer) {
    // The const reference picks the name operation of the device base, not the reader's own.
    const IHardware& base = device();
    EXPECT_EQ(base.getHardwareName(), kHostDeviceName);
}

TEST_F(FrameTest, DeviceUniqueIdIsEmptyThroughBothTables) {
    EXPECT_EQ(device().getDeviceUniqueID(true), "");
    EXPECT_EQ(ic().getDeviceUniqueID(false), "");
}

}  // namespace
}  // namespace vorn_test

// The libraries built without one entry each: exactly that name is missing,
// the ten others are there. The full library has all eleven.
#include <gtest/gtest.h>

#include "reader_fixture.h"

namespace sim_test {
namespace {

// Looks the names up in the library itself rather than in Entries, and keeps the order of
// kEntryNames.
std::vector<std::string> missingEntries(platform::LibraryHandle library) {
    std::vector<std::string> missing;
    for (const char* name : vendor::kEntryNames) {
        if (platform::findEntry(library, name) == nullptr) missing.push_back(name);
    }
    return missing;
}

TEST(FullReader, ExportsAllElevenEntries) {
    DeviceFolder device;
    ASSERT_TRUE(device.load());
    EXPECT_EQ(missingEntries(device.library()), std::vector<std::string>{});
}

class VariantTest : public ::testing::TestWithParam<const char*> {};

// The parameter is both the entry's name and part of the folder's name, e.g. "VRN_Beep2" and
// "without_VRN_Beep2". Comparing the whole list fails if that entry is present or if another is
// missing.
TEST_P(VariantTest, LacksExactlyItsEntry) {
    const std::string name = GetParam();
    DeviceFolder device("without_" + name);
    ASSERT_TRUE(device.load()) << device.libraryPath();
    EXPECT_EQ(missingEntries(device.library()), std::vector<std::string>{name});
}

TEST_P(VariantTest, StillWorksThroughTheOtherEntries) {
    const std::string name = GetParam();
    DeviceFolder device("without_" + name);
    ASSERT_TRUE(device.load());
    const Entries& vrn = device.vrn();
    // Without Init there is nothing to open, so the test ends here, but only the variant that
    // lacks VRN_Init may take this way out.
    if (vrn.init == nullptr) {
        EXPECT_EQ(name, "VRN_Init");
        return;
    }
    EXPECT_EQ(vrn.init(1001, 9600), 1);
    EXPECT_EQ(device.trace(), std::vector<std::string>{"VRN_Init(1001,9600) = 1"});
}

// Entry names serve directly as test names, which works because they are plain identifiers.
INSTANTIATE_TEST_SUITE_P(Entries, VariantTest, ::testing::ValuesIn(vendor::kEntryNames),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace sim_test

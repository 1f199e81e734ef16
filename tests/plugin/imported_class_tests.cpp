// A host of its own: built from the class's header and the host framework's
// headers alone, linked against the module's import library, it makes and
// destroys readers through the exported constructor and destructor and
// reaches every operation through the interfaces, as a host that imports
// the class does. In the MSVC-ABI build this is Visual C++'s class layout,
// its virtual-base tables, its RTTI and std::string crossing the module
// boundary.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include "hardware_vorn/CCardAccessor_VORN.h"
#include "tests/host/plain_device.h"

namespace {

TEST(ImportedClass, DeviceTableAnswersThroughTheDeviceBase) {
    IHardware* device = new CCardAccessor_VORN;

    EXPECT_EQ(device->getHardwareType(), HW_READER_MULTI_CARD);
    for (int function = -1; function <= 7; ++function) {
        const bool enabled = function == 0 || function == 3 || function == 4 || function == 5;
        EXPECT_EQ(device->isFunctionEnabled(static_cast<HW_FUNCTION>(function)), enabled)
            << "function " << function;
    }
    const std::map<HW_CARD_TYPE, std::string> types = device->getSupportedCardType();
    ASSERT_EQ(types.size(), 3u);
    for (HW_CARD_TYPE type : {HW_CARD_ID_2ND, HW_CARD_MIFARE, HW_CARD_EM}) {
        ASSERT_EQ(types.count(type), 1u) << "card type " << type;
        EXPECT_EQ(types.at(type), getCardName(type));
    }
    // The const name is the host base's; the reader's own is another slot.
    EXPECT_EQ(device->getHardwareName(),
              static_cast<IHardwareImpl*>(device)->IHardwareImpl::getHardwareName());
    EXPECT_NE(device->getHardwareName(),
              static_cast<CCardAccessor_VORN*>(device)->getHardwareName());
    EXPECT_EQ(device->getDeviceUniqueID(true), "");
    EXPECT_EQ(device->beep(0), 0);
    EXPECT_EQ(device->check(), 0);
    EXPECT_EQ(device->repair(), 0);
    // No reader library in this program's folder: initialisation fails.
    EXPECT_FALSE(device->initialize());
    EXPECT_FALSE(device->isInitialized());
    device->terminate();

    delete device;
}

TEST(ImportedClass, ReaderInterfacesShareOneFunctionPart) {
    IHardware* device = new CCardAccessor_VORN;

    auto* ic = dynamic_cast<ItfCardReaderIC*>(device);
    auto* second = dynamic_cast<ItfCardReader2nd*>(device);
    ASSERT_NE(ic, nullptr);
    ASSERT_NE(second, nullptr);
    IFunction* throughIc = ic;
    IFunction* throughSecond = second;
    EXPECT_EQ(throughIc, throughSecond);
    EXPECT_EQ(dynamic_cast<IHardware*>(throughIc), device);

    // The device's container holds that one part, recorded twice.
    std::vector<IFunction*> found;
    EXPECT_EQ(device->getInterface("ItfCardReaderIC", found), 1);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], throughIc);
    EXPECT_EQ(device->getInterface("ItfCardReader2nd"), throughIc);
    EXPECT_EQ(device->getInterface("no such kind"), nullptr);

    EXPECT_TRUE(typeid(*device) == typeid(CCardAccessor_VORN));
    delete device;
}

TEST(ImportedClass, ReaderTablesAnswerThroughTheirInterfaces) {
    IHardware* device = new CCardAccessor_VORN;
    auto& ic = dynamic_cast<ItfCardReaderIC&>(*device);
    auto& second = dynamic_cast<ItfCardReader2nd&>(*device);

    std::string data = "left over";
    EXPECT_EQ(ic.read(data, 7, false, nullptr, nullptr, 0, nullptr), -1);  // not block 0
    std::uint8_t block[16] = {};
    EXPECT_EQ(ic.write(0, data, 1, false, nullptr, block, sizeof block, nullptr), -1);
    EXPECT_EQ(ic.beep(0), 0);
    EXPECT_EQ(ic.getDeviceUniqueID(false), "");
    EXPECT_FALSE(ic.getErrorInfo(0).empty());

    std::vector<std::string> fields;
    EXPECT_FALSE(second.readCard(fields, HW_CARD_TYPE(99), false, 0));
    EXPECT_TRUE(fields.empty());
    EXPECT_FALSE(second.scanImg(nullptr));
    EXPECT_EQ(second.getTotalFileName(), "");
    EXPECT_EQ(second.getHeadFileName(), "");

    // Destroyed through its function part: the whole reader goes.
    IFunction* function = &ic;
    delete function;
}

TEST(ImportedClass, CastOfAnotherDeviceFails) {
    host_test::PlainDevice other;  // a device that is no reader
    IHardware& device = other;
    EXPECT_EQ(dynamic_cast<ItfCardReaderIC*>(&device), nullptr);
    EXPECT_THROW((void)dynamic_cast<ItfCardReader2nd&>(device), std::bad_cast);
}

}  // namespace

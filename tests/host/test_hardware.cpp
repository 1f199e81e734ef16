// The device and function interfaces of host/hardware.h, and the card
// names.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "host/hardware.h"
#include "host/seams.h"
#include "plain_device.h"
#include "platform/tooling.h"

namespace {

// A device that is its own IC reader, as devices of the real host are.
class TestDevice : public IHardwareImpl, public ItfCardReaderIC {
  public:
    bool isFunctionEnabled(HW_FUNCTION) override { return true; }
    std::string getDeviceUniqueID(bool) override { return "ID"; }
    bool initialize_impl() override {
        // Writes into the same journal as the host's base class, so a test can check the order of
        // calls across both.
        host_seam::note("initialize_impl");
        return initializeResult;
    }
    void terminate_impl() override { host_seam::note("terminate_impl"); }
    int beep(int) override { return 0; }
    HW_READER_TYPE getHardwareType() override { return HW_READER_MULTI_CARD; }
    std::string getHardwareName() const override { return "test device"; }
    std::map<HW_CARD_TYPE, std::string> getSupportedCardType() override { return {}; }

    // The reader functions are stubs that make the class concrete; the tests use the device for
    // its life cycle and for interface lookup.
    int read(std::string&, int, bool, const std::uint8_t*, std::uint8_t*, unsigned int,
             std::string*) override {
        return 0;
    }
    int write(std::uint8_t, std::string&, int, bool, std::uint8_t*, std::uint8_t*, unsigned int,
              std::string*) override {
        return 0;
    }
    int password(std::uint8_t, std::string&, int, bool, std::uint8_t*, std::uint8_t*) override {
        return 0;
    }
    std::string getErrorInfo(int) override { return {}; }

    // Set to false before initialize to play a device whose start fails.
    bool initializeResult = true;
};

// A device that keeps the host's default name.
using host_test::PlainDevice;

// A second kind of reader, registered only so that lookups have something to tell apart from the
// IC reader.
class IdReader : public ItfCardReader2nd {
  public:
    bool readCard(std::vector<std::string>&, HW_CARD_TYPE, bool, int) override { return true; }
    bool scanImg(const char*) override { return true; }
    std::string getTotalFileName() const override { return {}; }
    std::string getHeadFileName() const override { return {}; }
};

// Belongs to neither reader kind, so of the names asked for below only "IFunction" finds it.
class OtherFunction : public IFunction {};

// The tests compare the whole list of journaled calls, so each must start from an empty journal.
class Hardware : public testing::Test {
  protected:
    void SetUp() override { host_seam::resetHost(); }
    void TearDown() override { host_seam::resetHost(); }
};

}  // namespace

TEST_F(Hardware, InitializeRunsTheImplementation) {
    TestDevice device;
    EXPECT_FALSE(device.isInitialized());
    EXPECT_TRUE(device.initialize());
    EXPECT_TRUE(device.isInitialized());
    device.terminate();
    EXPECT_FALSE(device.isInitialized());
    // The state changes only after the implementation has returned, in both directions. The
    // isInitialized calls in between leave no entry.
    EXPECT_EQ(host_seam::journal().calls,
              (std::vector<std::string>{"initialize", "initialize_impl", "setInitialized(1)",
                                        "terminate", "terminate_impl", "setInitialized(0)"}));
}

TEST_F(Hardware, FailedInitializeLeavesItUninitialized) {
    TestDevice device;
    device.initializeResult = false;
    EXPECT_FALSE(device.initialize());
    EXPECT_FALSE(device.isInitialized());
    device.terminate();  // nothing to terminate
    // A failed start still records the state, as 0. The later terminate is journaled itself but
    // does not reach terminate_impl, so an implementation is not asked to undo a start that
    // failed.
    EXPECT_EQ(host_seam::journal().calls,
              (std::vector<std::string>{"initialize", "initialize_impl", "setInitialized(0)",
                                        "terminate"}));
}

TEST_F(Hardware, DeviceFolderAndConfigFile) {
    TestDevice device;
    device.deviceFolder = "VORN";
    EXPECT_EQ(device.getDeviceDir(), "VORN");
    // The path is built from the argument, relative and with backslashes on every platform; it
    // must be converted before a POSIX file call can use it.
    EXPECT_EQ(device.getDevConfigFile("VORN"), ".\\hardware\\VORN\\config.ini");
    EXPECT_EQ(host_seam::journal().calls,
              (std::vector<std::string>{"getDeviceDir", "getDevConfigFile(VORN)"}));
    EXPECT_EQ(device.openPort, 0);
}

TEST_F(Hardware, DefaultsOfTheImplementationBase) {
    // TestDevice overrides getHardwareName, so the default name can only be seen on a device that
    // does not.
    PlainDevice device;
    EXPECT_EQ(device.check(), 0);
    EXPECT_EQ(device.repair(), 0);
    const std::string name = device.getHardwareName();
    // "未命名设备" (unnamed device) in code page 936.
    EXPECT_EQ(name, "\xCE\xB4\xC3\xFC\xC3\xFB\xC9\xE8\xB1\xB8");
    // The literal is converted first because the name is in code page 936; against UTF-8 bytes the
    // two would differ whatever the name was.
    EXPECT_NE(name, platform::utf8ToCp936("VORN三合一"));
    std::vector<std::string> fields;
    char error[64] = {};
    TestDevice reader;
    // TestDevice does not override readUID, so this is the interface's default: an empty string.
    EXPECT_EQ(reader.readUID(fields, error), "");
}

TEST_F(Hardware, InterfacesByKind) {
    TestDevice device;
    IdReader idReader;
    OtherFunction other;
    // The device has two base classes, and the interface part may lie at another address than the
    // device itself. The lookups are therefore compared as IFunction pointers, taken from this
    // one.
    ItfCardReaderIC* ic = &device;
    device.addFuncInfo(ic);
    device.addFuncInfo(&idReader);
    device.addFuncInfo(&other);
    device.addFuncInfo(ic);  // recorded twice

    EXPECT_EQ(device.getInterface("ItfCardReaderIC"), static_cast<IFunction*>(ic));
    EXPECT_EQ(device.getInterface("ItfCardReader2nd"), static_cast<IFunction*>(&idReader));
    // Both readers answer to this name; the single lookup returns the one registered first.
    EXPECT_EQ(device.getInterface("ItfCardReaderUID"), static_cast<IFunction*>(ic));
    EXPECT_EQ(device.getInterface("IFunction"), static_cast<IFunction*>(ic));
    EXPECT_EQ(device.getInterface("Unknown"), nullptr);
    // The recovered pointer is usable as the interface it was asked for.
    EXPECT_EQ(dynamic_cast<ItfCardReaderIC*>(device.getInterface("ItfCardReaderIC")), ic);

    std::vector<IFunction*> found;
    // The IC reader was recorded twice but is counted and listed once, so the result is 2 and not
    // 3.
    EXPECT_EQ(device.getInterface("ItfCardReaderUID", found), 2);
    EXPECT_EQ(found, (std::vector<IFunction*>{ic, &idReader}));
    // The vector still holds two entries from the call above. Only the third is appended, yet the
    // result is 3, so it must not be taken as the number of new entries.
    EXPECT_EQ(device.getInterface("IFunction", found), 3);  // appends the missing one
    EXPECT_EQ(found, (std::vector<IFunction*>{ic, &idReader, &other}));
    std::vector<IFunction*> none;
    EXPECT_EQ(device.getInterface("Nothing", none), 0);
    EXPECT_TRUE(none.empty());

    // Through the container's own entry points too.
    IInterfaceContainer& container = device;
    std::vector<IFunction*> viaBase;
    EXPECT_EQ(container.getInterface("ItfCardReader2nd", viaBase), 1);
    EXPECT_EQ(viaBase, (std::vector<IFunction*>{&idReader}));
}

TEST_F(Hardware, RemoveFuncInfoForgetsOneOccurrence) {
    TestDevice device;
    IdReader idReader;
    device.addFuncInfo(&idReader);
    device.addFuncInfo(&idReader);
    // Unlike a lookup, the list keeps duplicates: two entries become one here, and the function
    // needs a second removal to disappear.
    device.removeFuncInfo(&idReader);
    EXPECT_EQ(device.funcInfos().size(), 1u);
    device.removeFuncInfo(&idReader);
    EXPECT_TRUE(device.funcInfos().empty());
    device.removeFuncInfo(&idReader);  // absent: nothing happens
    EXPECT_EQ(device.getInterface("ItfCardReader2nd"), nullptr);
    // The removal that found nothing is journaled like the others, hence three entries for two
    // real removals. Reading funcInfos and looking up an interface add none.
    EXPECT_EQ(host_seam::journal().calls,
              (std::vector<std::string>{"addFuncInfo", "addFuncInfo", "removeFuncInfo",
                                        "removeFuncInfo", "removeFuncInfo"}));
}

struct CardNameCase {
    HW_CARD_TYPE type;
    std::string cp936;
};

// gtest would otherwise print the case's raw bytes, padding included.
void PrintTo(const CardNameCase& c, std::ostream* out) {
    *out << "card type " << static_cast<int>(c.type);
}

class CardName : public testing::TestWithParam<CardNameCase> {};

// Compares raw code page 936 bytes; on a mismatch the name is also printed as UTF-8 so that the
// message can be read.
TEST_P(CardName, IsCodePage936) {
    EXPECT_EQ(getCardName(GetParam().type), GetParam().cp936)
        << "type " << static_cast<int>(GetParam().type) << ": "
        << platform::cp936ToUtf8(getCardName(GetParam().type));
}

// The value 99 lies outside the named types and must give the same bytes as HW_CARD_UNKNOWN, so an
// unexpected type still has a name. The first rows spell out their bytes, while the last five go
// through utf8ToCp936 and so depend on that conversion as well.
INSTANTIATE_TEST_SUITE_P(
    Table, CardName,
    testing::Values(CardNameCase{HW_CARD_ID_2ND, "\xB6\xFE\xB4\xFA\xC9\xED\xB7\xDD\xD6\xA4"},
                    CardNameCase{HW_CARD_MIFARE, "Mifare\xBF\xA8"},
                    CardNameCase{HW_CARD_EM, "EM\xBF\xA8"},
                    CardNameCase{HW_CARD_UNKNOWN, "\xCE\xB4\xD6\xAA\xBF\xA8"},
                    CardNameCase{static_cast<HW_CARD_TYPE>(99), "\xCE\xB4\xD6\xAA\xBF\xA8"},
                    CardNameCase{HW_CARD_MAGNETIC, platform::utf8ToCp936("磁条卡")},
                    CardNameCase{HW_CARD_CPU, platform::utf8ToCp936("CPU卡")},
                    CardNameCase{HW_CARD_PSAM, platform::utf8ToCp936("PSAM卡")},
                    CardNameCase{HW_CARD_BANK, platform::utf8ToCp936("银行卡")},
                    CardNameCase{HW_CARD_SOCIAL_SECURITY, platform::utf8ToCp936("社保卡")}));

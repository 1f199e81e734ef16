// The IC interface: polling a card number, writing a block, and the fixed
// answers of password, device id and error text.
#include <gtest/gtest.h>

#include "expected_texts.h"
#include "host/translation.h"
#include "plugin_fixture.h"

namespace vorn_test {
namespace {

constexpr const char* kPhotoName = kIdentityPhotoName;

class IcReadTest : public PluginTest {
  protected:
    int read(int block = kAskForNumber) {
        return ic().read(data, block, false, nullptr, nullptr, 0, nullptr);
    }
    // A marker that tells the three outcomes apart: still "previous" when the call was refused
    // early, empty after a failed poll, a number after a hit.
    std::string data = "previous";
};

TEST_F(IcReadTest, NonNegativeBlockIsRefusedWithNoEffect) {
    // Both reset switches are on, so a poll that got past the block check would leave VRN_GT_Reset
    // in the trace. The empty trace below shows that the check comes first. Block 0 is the
    // boundary: it is refused like 5.
    start("[Config]\nResetBeforeOP=1\nAwaysReset=1\n", "em_card = 1\n");
    for (int block : {0, 5}) {
        EXPECT_EQ(read(block), -1);
        EXPECT_EQ(data, "previous");
    }
    EXPECT_EQ(reader2nd().getHeadFileName(), "");
    EXPECT_TRUE(workspace.trace().empty());
    EXPECT_TRUE(sleeps.sleeps.empty());
}

TEST_F(IcReadTest, EmCardStopsThePoll) {
    // All three kinds of card are present, so the order of the steps decides. The EM lookup comes
    // first and its hit ends the poll before the other two are asked.
    start("", std::string(kEmCardScenario) + "mifare_card = 2\n" + kIdentityScenario);
    EXPECT_EQ(read(), 0);
    EXPECT_EQ(data, kEmCardNumber);
    // The EM path divides BeepTime by 100 before the vendor gets it: 3 / 100 is 0 in whole
    // numbers, hence VRN_Beep2(0).
    EXPECT_EQ(workspace.trace(),
              (std::vector<std::string>{"VRN_LookupCard(2) = 1", "VRN_Beep2(0) = 1"}));
    EXPECT_EQ(sleeps.sleeps, (std::vector<std::uint32_t>{100, 0}));
}

TEST_F(IcReadTest, MifareCardBeepsTheVendorDirectly) {
    start("[Config]\nRestTime=4\n", kMifareCardScenario);
    EXPECT_EQ(read(), 0);
    EXPECT_EQ(data, kMifareCardNumber);
    // BeepTime 3 reaches the vendor unchanged: no division by 100.
    EXPECT_EQ(workspace.trace(),
              (std::vector<std::string>{"VRN_LookupCard(2) = 0", "VRN_LookupCard(1) = 1",
                                        "VRN_Beep2(3) = 1"}));
    // The first 4 is the rest after the EM step found nothing; the 100 comes with the hit and does
    // not follow RestTime; the last 4 is the rest that closes the poll.
    EXPECT_EQ(sleeps.sleeps, (std::vector<std::uint32_t>{4, 100, 4}));
}

TEST_F(IcReadTest, BeepSwitchOffSilencesEmButNotMifare) {
    start("[Config]\nbeep-enabled=0\n", "em_card = 1\n");
    EXPECT_EQ(read(), 0);
    EXPECT_TRUE(linesStartingWith(workspace.trace(), "VRN_Beep2").empty());

    // Only the scenario changes here. The reader stays initialised with beep-enabled=0, so the
    // beep that follows shows that the Mifare path does not look at the switch.
    workspace.writeScenario("port = 1001\nmifare_card = 1\n");
    workspace.clearTrace();
    EXPECT_EQ(read(), 0);
    EXPECT_EQ(linesStartingWith(workspace.trace(), "VRN_Beep2"),
              (std::vector<std::string>{"VRN_Beep2(3) = 1"}));
}

TEST_F(IcReadTest, IdentityCardGivesItsNumberPhotoAndEvent) {
    start("", kIdentityScenario);
    EXPECT_EQ(read(), 0);
    EXPECT_EQ(data, kIdentityNumber);
    EXPECT_EQ(reader2nd().getHeadFileName(), kPhotoName);
    EXPECT_TRUE(std::filesystem::exists(workspace.resolve(kPhotoName)));
    EXPECT_EQ(workspace.trace(),
              (std::vector<std::string>{"VRN_LookupCard(2) = 0", "VRN_LookupCard(1) = 0",
                                        "VRN_ReadMefire(255) = 1", "VRN_Beep2(0) = 1"}));
    // Two missed steps rest 0 each, then come the 100 of the hit and the closing rest of 0.
    EXPECT_EQ(sleeps.sleeps, (std::vector<std::uint32_t>{0, 0, 100, 0}));
    ASSERT_EQ(events.events.size(), 1u);
    EXPECT_EQ(events.events[0].fields.size(), 13u);
    EXPECT_EQ(events.events[0].fields[4], kIdentityNumber);
    // Both origins must point into the same reader, once as the device and once as its second
    // interface.
    EXPECT_EQ(events.events[0].originHardware, &device());
    EXPECT_EQ(events.events[0].origin2nd, &reader2nd());
}

TEST_F(IcReadTest, NumberReadKeepsTheHeadFileNameAndAFailedIdentityReadEmptiesIt) {
    start("", kIdentityScenario);
    ASSERT_EQ(read(), 0);
    // An EM hit ends the poll before the identity step, so nothing touches the photo name of the
    // earlier read.
    workspace.writeScenario("port = 1001\nem_card = 3\n");
    ASSERT_EQ(read(), 0);
    EXPECT_EQ(reader2nd().getHeadFileName(), kPhotoName);

    // With the EM and Mifare steps off, the identity step is the only one left, and the scenario
    // below makes it fail. That failure empties both the photo name and the number.
    workspace.writeConfig("[Config]\nHaveEM=0\nHaveMefire=0\n");
    ASSERT_TRUE(initializeAndClear());
    workspace.writeScenario("port = 1001\nid_read_result = -1\n");
    EXPECT_EQ(read(), -1);
    EXPECT_EQ(reader2nd().getHeadFileName(), "");
    EXPECT_EQ(data, "");
}

TEST_F(IcReadTest, BlankIdentityNumberRaisesTheEventButFails) {
    start("", "id.number = \n");
    // The identity read itself works, so the photo name is set and the event raised. The poll
    // still answers -1 because it has no number to hand back.
    EXPECT_EQ(read(), -1);
    EXPECT_EQ(data, "");
    EXPECT_EQ(reader2nd().getHeadFileName(), photoNameWith(""));
    EXPECT_EQ(events.events.size(), 1u);
}

TEST_F(IcReadTest, NothingEnabledOnlyResetsAndClearsTheNumber) {
    start("", kIdentityScenario);
    // This successful read sets a photo name first. Finding it unchanged further down shows that
    // the later poll never entered the identity step, which would have replaced or emptied it.
    ASSERT_EQ(read(), 0);
    device().terminate();
    // HaveMefire=2 counts as off here: the trace below holds no lookup at all, only the two
    // resets.
    start("[Config]\nHaveEM=0\nHaveMefire=2\nHave2ID=0\nResetBeforeOP=1\nAwaysReset=1\n",
          "em_card = 1\n");
    EXPECT_EQ(read(), -1);
    EXPECT_EQ(reader2nd().getHeadFileName(), kPhotoName);
    EXPECT_EQ(data, "");
    EXPECT_EQ(workspace.trace(),
              (std::vector<std::string>{"VRN_GT_Reset() = 1", "VRN_GT_Reset() = 1"}));
    // A rest belongs to a step that ran; with no step there is none.
    EXPECT_TRUE(sleeps.sleeps.empty());
}

TEST_F(IcReadTest, NoCardPausesRestTimeOncePerStep) {
    start("[Config]\nRestTime=9\nResetBeforeOP=1\n", "");
    EXPECT_EQ(read(), -1);
    // Three steps, EM, Mifare and identity, each find nothing and rest 9, so a poll without a card
    // takes 27 in rests.
    EXPECT_EQ(sleeps.sleeps, (std::vector<std::uint32_t>{9, 9, 9}));
    EXPECT_EQ(workspace.trace().front(), "VRN_GT_Reset() = 1");
    // Finding no card is an ordinary outcome of polling and must not put a box in front of the
    // user.
    EXPECT_TRUE(boxes().empty());
}

TEST_F(IcReadTest, EachOperationKeepsItsOwnCopyOfTheEventSwitch) {
    start("", kIdentityScenario);
    std::vector<std::string> fields;
    // This first readCard raises event one and fixes its own copy of the switch as on.
    ASSERT_TRUE(reader2nd().readCard(fields, HW_CARD_ID_2ND, false, 0));
    workspace.writeConfig("[common]\nnotify_2nd_read_event=0\n");
    ASSERT_EQ(read(), 0);  // read fills its copy now: off
    fields.clear();
    ASSERT_TRUE(reader2nd().readCard(fields, HW_CARD_ID_2ND, false, 0));
    // The count is 1 + 0 + 1: readCard raises one, read raises none after the change, and the
    // second readCard still uses its old copy. A copy shared by both operations, or one filled
    // anew on each call, would give 1.
    EXPECT_EQ(events.events.size(), 2u);
}

TEST_F(IcReadTest, WithoutTheLibraryReadAndWriteFail) {
    // This port makes initialisation fail. The calls below must then give up before any vendor
    // call or rest.
    workspace.writeScenario("port = 9999\n");
    EXPECT_FALSE(device().initialize());
    workspace.clearTrace();
    std::uint8_t block[16] = {};
    EXPECT_EQ(read(), -1);
    EXPECT_EQ(data, "");  // cleared, as by every failed poll
    EXPECT_EQ(ic().write(0, data, 4, false, nullptr, block, 16, nullptr), -1);
    EXPECT_TRUE(workspace.trace().empty());
    EXPECT_TRUE(sleeps.sleeps.empty());
}

// --- write, password and the fixed answers ----------------------------------

TEST_F(IcReadTest, WriteWithoutDataCallsNothing) {
    start("", "");
    // The length says 16 but the data pointer is null; the pointer alone decides, before the
    // vendor is called.
    EXPECT_EQ(ic().write(0, data, 4, false, nullptr, nullptr, 16, nullptr), -1);
    EXPECT_TRUE(workspace.trace().empty());
}

TEST_F(IcReadTest, WriteSucceedsOnlyWhenTheVendorAnswers1) {
    // 2 and 255 are here because a test for "not zero" would take them as success. Only 1 becomes
    // 0; every other answer listed becomes -1.
    const std::pair<const char*, int> cases[] = {{"1", 0}, {"0", -1}, {"2", -1}, {"255", -1}};
    std::uint8_t block[16] = {0xDE, 0xAD, 0xBE, 0xEF};
    for (const auto& c : cases) {
        start("", std::string("write_result = ") + c.first + "\n");
        EXPECT_EQ(ic().write(9, data, 5, true, nullptr, block, 16, nullptr), c.second) << c.first;
        // The block sent is the third argument, 5; the 9 passed first does not reach the vendor.
        // All 16 bytes are sent: the four that are set, then twelve zeros, written as 24 hex
        // digits.
        EXPECT_EQ(
            workspace.trace(),
            (std::vector<std::string>{
                std::string("VRN_WriteMefire(5,deadbeef000000000000000000000000) = ") + c.first}));
        EXPECT_TRUE(sleeps.sleeps.empty());
        // Ends this round's session, as start() opens a new one for the next answer.
        device().terminate();
    }
}

TEST_F(IcReadTest, PasswordIsRefusedWithMessage497EveryTime) {
    std::uint8_t key[6] = {};
    // Two calls, so that a message shown only the first time would be noticed.
    for (int call = 0; call < 2; ++call) {
        EXPECT_EQ(ic().password(0, data, 1, false, key, key), -1);
    }
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 2u);
    for (const auto& box : shown) {
        EXPECT_EQ(box.text, kText497);
        EXPECT_EQ(box.flags, 0u);
        EXPECT_EQ(box.third, 0u);
    }
}

TEST_F(IcReadTest, ErrorTextIsUnknownErrorForEveryCode) {
    for (int code : {0, -1, 42, 1 << 20}) EXPECT_EQ(ic().getErrorInfo(code), kText522);
    EXPECT_TRUE(boxes().empty());
    // Under the language set by the fixture the built-in text is returned without asking the host
    // to translate.
    EXPECT_TRUE(host_seam::journal().translations.empty());
}

// --- every message, translated ------------------------------------------------

struct MessageCase {
    const char* name;
    int code;
    const char* text;
    unsigned int flags;
    bool shown;  // a box, or a returned text
};

// Names the case in test output; its bytes would include padding.
void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

class MessageTest : public PluginTest, public ::testing::WithParamInterface<MessageCase> {
  protected:
    // Makes the plug-in produce the message; returns a returned text.
    std::string raise(int code) {
        std::string data;
        std::vector<std::string> fields;
        // Each case takes a short route to one message, starting from a reader that is not
        // initialised.
        switch (code) {
            case 43:
                // Without the reader's library, initialisation stops at loading it.
                workspace.removeReader();
                device().initialize();
                break;
            case 130:
                workspace.writeScenario("port = 9999\n");
                device().initialize();
                break;
            case 169:
                // This type is not among the supported ones, so the call is refused for its type.
                reader2nd().readCard(fields, HW_CARD_CPU, true, 0);
                break;
            case 312:
                // EM is a supported type, so the type check passes and the read itself fails, as
                // nothing has been initialised.
                reader2nd().readCard(fields, HW_CARD_EM, true, 0);
                break;
            case 497:
                ic().password(0, data, 0, false, nullptr, nullptr);
                break;
            case 522:
                return ic().getErrorInfo(1);
        }
        // Empty for the messages shown in a box; callers use the result only where shown is false.
        return std::string();
    }
};

TEST_P(MessageTest, BuiltInTextWithoutTranslation) {
    const MessageCase& c = GetParam();
    const std::string returned = raise(c.code);
    EXPECT_TRUE(host_seam::journal().translations.empty());
    if (c.shown) {
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].text, c.text);
        EXPECT_EQ(boxes()[0].flags, c.flags);
        EXPECT_EQ(boxes()[0].third, 0u);
    } else {
        EXPECT_EQ(returned, c.text);
    }
}

TEST_P(MessageTest, TranslatedUnderTheModuleFileKey) {
    const MessageCase& c = GetParam();
    g_systemLanguageCode = 1252;
    // Must be in place before raise(), since the text is looked up while the message is being
    // produced.
    setTranslation(kModuleFileKey, c.code, "translated " + std::to_string(c.code));
    const std::string returned = raise(c.code);

    const auto translations = host_seam::journal().translations;
    // Exactly one lookup for each message, carrying the built-in text along with its key and code.
    ASSERT_EQ(translations.size(), 1u);
    EXPECT_EQ(translations[0].fileKey, kModuleFileKey);
    EXPECT_EQ(translations[0].code, c.code);
    EXPECT_EQ(translations[0].text, c.text);
    const std::string expected = "translated " + std::to_string(c.code);
    if (c.shown) {
        ASSERT_EQ(boxes().size(), 1u);
        EXPECT_EQ(boxes()[0].text, expected);
        EXPECT_EQ(boxes()[0].flags, c.flags);
    } else {
        EXPECT_EQ(returned, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Messages, MessageTest,
                         ::testing::Values(MessageCase{"LoadLibrary", 43, kText43, 64, true},
                                           MessageCase{"OpenPort", 130, kText130, 0, true},
                                           MessageCase{"CardType", 169, kText169, 0, true},
                                           MessageCase{"ReadFailed", 312, kText312, 0, true},
                                           MessageCase{"Interface", 497, kText497, 0, true},
                                           MessageCase{"UnknownError", 522, kText522, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorn_test

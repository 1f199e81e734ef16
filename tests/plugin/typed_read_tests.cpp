// readCard: the typed card read, with its fields, photo, beep, pauses,
// event, reset and messages.
#include <gtest/gtest.h>

#include "expected_texts.h"
#include "host/services.h"
#include "non_regular_files.h"
#include "platform/tooling.h"
#include "plugin_fixture.h"

namespace vorn_test {
namespace {

// Drives the typed card read against a simulated reader and checks each effect it leaves behind. A
// test sets the configuration and the card scenario, calls the read through the fixture's helper,
// and then compares the result list, the vendor call trace, the recorded pauses, the events, the
// message boxes and the photo name. The result list belongs to the fixture and outlives a read, so
// a test that reads twice empties it where a fresh list matters. Tests that change the card
// between reads rewrite the scenario without initialising again; those that change settings per
// round terminate and initialise once more. Records are cleared before the read under test where
// setup would otherwise show in them.
constexpr HW_CARD_TYPE kId = HW_CARD_ID_2ND;
constexpr HW_CARD_TYPE kMifare = HW_CARD_MIFARE;
constexpr HW_CARD_TYPE kEm = HW_CARD_EM;
constexpr const char* kPhotoName = kIdentityPhotoName;

// The read hands out its text in code page 936, so the UTF-8 expectations are converted entry by
// entry before they are compared byte for byte.
std::vector<std::string> identityFieldsCp936() {
    std::vector<std::string> fields = identityFieldsUtf8();
    for (std::string& field : fields) field = platform::utf8ToCp936(field);
    return fields;
}

// A number card fills the same 13-entry layout as an identity card: the number goes in entry 4,
// where an identity card has its own number, and the other twelve stay empty.
std::vector<std::string> numberFields(const std::string& number) {
    std::vector<std::string> fields(13);
    fields[4] = number;
    return fields;
}

class TypedReadTest : public PluginTest {
  protected:
    // Reads into the shared list without emptying it first. What an earlier call left there is
    // still there, and the read adds to a filled list instead of replacing it.
    bool readCard(HW_CARD_TYPE type, bool showMessages = true) {
        return reader2nd().readCard(fields, type, showMessages, 0);
    }
    std::vector<std::string> fields;
};

// --- refused card types ---------------------------------------------------

TEST_F(TypedReadTest, UnsupportedTypeIsRefusedBeforeAnythingHappens) {
    // Both settings are here to make a wrong step visible: a refused call that got as far as the
    // opening pause or the final reset would leave a sleep of 10 or a reset line.
    start("[Config]\nAwaysTime=10\nAwaysReset=1\n",
          std::string("em_card = 1\n") + kIdentityScenario);
    // Leaves a photo name behind, so the last check can tell that a refused call does not empty
    // it, as an attempted read would.
    ASSERT_TRUE(readCard(kId));
    clearRecords();
    for (int type : {0, 2, 3, 6, 9, -1}) {
        // The marker entry shows that a refused call neither clears the list nor adds to it.
        fields = {"kept"};
        EXPECT_FALSE(readCard(static_cast<HW_CARD_TYPE>(type), false)) << type;
        EXPECT_EQ(fields, (std::vector<std::string>{"kept"}));
    }
    // None of the six silent refusals raised a box, so the single box counted below comes from the
    // one call with messages on.
    EXPECT_TRUE(boxes().empty());
    EXPECT_FALSE(readCard(static_cast<HW_CARD_TYPE>(3), true));

    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, kText169);
    EXPECT_EQ(shown[0].flags, 0u);
    EXPECT_TRUE(workspace.trace().empty());
    EXPECT_TRUE(sleeps.sleeps.empty());
    EXPECT_EQ(reader2nd().getHeadFileName(), kPhotoName);
}

// --- number cards -----------------------------------------------------------

struct NumberCardCase {
    const char* name;
    HW_CARD_TYPE type;
    // The scenario line that puts the card on the reader.
    std::string card;
    // The vendor call expected in the trace, without its result; the test adds \" = 1\" for a card
    // found.
    std::string lookup;
    std::string number;
};

// Names the case in test output; its bytes would include padding.
void PrintTo(const NumberCardCase& c, std::ostream* os) { *os << c.name; }

class NumberCardTest : public TypedReadTest,
                       public ::testing::WithParamInterface<NumberCardCase> {};

TEST_P(NumberCardTest, ReadsTheNumberBeepsAndPauses) {
    const NumberCardCase& c = GetParam();
    start("[Config]\nRestTime=7\n", c.card + "\n");
    EXPECT_TRUE(readCard(c.type));
    EXPECT_EQ(fields, numberFields(c.number));
    EXPECT_EQ(workspace.trace(), (std::vector<std::string>{c.lookup + " = 1", "VRN_Beep2(0) = 1"}));
    // 100 is the RestTimeOK used when the setting is absent, and 7 is the configured RestTime
    // after it. There is no opening pause, as AwaysTime is not set.
    EXPECT_EQ(sleeps.sleeps, (std::vector<std::uint32_t>{100, 7}));
    EXPECT_EQ(reader2nd().getHeadFileName(), "");
    // Event 1002 belongs to identity reads; a number card raises none, even though the event
    // switch is not turned off here.
    EXPECT_TRUE(events.events.empty());
    EXPECT_TRUE(boxes().empty());
}

// The last two cases are the ends of the unsigned 32-bit range. 4294967295 would turn negative in
// a signed conversion, and 0 must count as a card that was found, written as ten digits with
// leading zeros.
INSTANTIATE_TEST_SUITE_P(Cards, NumberCardTest,
                         ::testing::Values(NumberCardCase{"Em", kEm, kEmCardScenario,
                                                          "VRN_LookupCard(2)", kEmCardNumber},
                                           NumberCardCase{"Mifare", kMifare, kMifareCardScenario,
                                                          "VRN_LookupCard(1)", kMifareCardNumber},
                                           NumberCardCase{"EmTopValue", kEm, "em_card = 4294967295",
                                                          "VRN_LookupCard(2)", "4294967295"},
                                           NumberCardCase{"MifareZero", kMifare, "mifare_card = 0",
                                                          "VRN_LookupCard(1)", "0000000000"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TypedReadTest, NumberReadEmptiesTheHeadFileNameOfAnEarlierIdentityRead) {
    start("", std::string("em_card = 5\n") + kIdentityScenario);
    ASSERT_TRUE(readCard(kId));
    ASSERT_EQ(reader2nd().getHeadFileName(), kPhotoName);
    ASSERT_TRUE(readCard(kEm));
    EXPECT_EQ(reader2nd().getHeadFileName(), "");
}

// --- identity cards ---------------------------------------------------------

TEST_F(TypedReadTest, IdentityCardGivesItsFieldsPhotoEventAndBeep) {
    start("", kIdentityScenario);
    EXPECT_TRUE(readCard(kId));

    EXPECT_EQ(fields, identityFieldsCp936());
    EXPECT_EQ(reader2nd().getHeadFileName(), kPhotoName);
    EXPECT_TRUE(platform::fileExists(workspace.resolve(kPhotoName).string()));
    // The photo is moved, not copied: the vendor's own file must be gone from the device folder
    // once the read is done.
    EXPECT_FALSE(std::filesystem::exists(workspace.deviceDirectory() / "zp.bmp"));
    EXPECT_EQ(workspace.trace(),
              (std::vector<std::string>{"VRN_ReadMefire(255) = 1", "VRN_Beep2(0) = 1"}));
    // A pause of 0 is still made and recorded, so the default RestTime shows up as the second
    // entry.
    EXPECT_EQ(sleeps.sleeps, (std::vector<std::uint32_t>{100, 0}));

    ASSERT_EQ(events.events.size(), 1u);
    EXPECT_EQ(events.events[0].event, 1002);
    EXPECT_EQ(events.events[0].originHardware, &device());
    EXPECT_EQ(events.events[0].origin2nd, &reader2nd());
    EXPECT_EQ(events.events[0].fields, identityFieldsCp936());
    EXPECT_TRUE(boxes().empty());
}

TEST_F(TypedReadTest, PhotoMoveReplacesAnEarlierFileOfTheSameCard) {
    start("", kIdentityScenario);
    // Text that does not begin with \"BM\" stands in the photo's place, so the first two bytes
    // afterwards tell whether the new bitmap really replaced it.
    writeFile(workspace.resolve(kPhotoName), "old photo");
    ASSERT_TRUE(readCard(kId));
    EXPECT_EQ(readFile(workspace.resolve(kPhotoName)).substr(0, 2), "BM");
}

TEST_F(TypedReadTest, MissingPhotoStillNamesThePhotoAndSucceeds) {
    start("", std::string(kIdentityScenario) + "photo = missing\n");
    EXPECT_TRUE(readCard(kId));
    EXPECT_EQ(reader2nd().getHeadFileName(), kPhotoName);
    EXPECT_FALSE(std::filesystem::exists(workspace.resolve(kPhotoName)));
    // With no source file a move is not even attempted, yet the name is still set, so a caller can
    // hold the name of a photo that does not exist.
    EXPECT_TRUE(host_seam::journal().fileMoves.empty());
}

// The vendor's photo path is device data: only a regular bitmap file is
// moved, whatever else it names stays where it is and the read goes on.
TEST_F(TypedReadTest, PhotoPathThatIsNoBitmapFileIsLeftWhereItIs) {
    const std::filesystem::path outside =
        std::filesystem::temp_directory_path() / "vorn-not-a-photo.txt";
    writeFile(outside, "site data");
    // This one lies outside the site too, but starts with \"BM\" and is moved. What decides is
    // that the path names a regular bitmap file, not which folder it is in.
    const std::filesystem::path outsideBitmap =
        std::filesystem::temp_directory_path() / "vorn-photo-outside.bmp";
    struct Case {
        std::string photoPath;
        std::filesystem::path mustStay;  // empty: nothing to look at
        bool moved;
    };
    std::vector<Case> cases = {
        {"hardware", workspace.resolve("hardware"), false},
        {"hardware\\VORN\\config.ini", workspace.resolve("hardware\\VORN\\config.ini"), false},
        {outside.string(), outside, false},
        {"img", workspace.imgDirectory(), false},
        {"hardware\\VORN\\no-such-photo.bmp", {}, false},
        {"", {}, false},
        {outsideBitmap.string(), {}, true},
    };
    // A FIFO with no writer must not hold the read; a terminal that has "BM"
    // waiting is still no bitmap file.
    std::vector<std::unique_ptr<NonRegularFile>> nonRegularFiles;
    for (NonRegularFileKind kind : nonRegularFileKinds()) {
        const std::string name =
            std::string("hardware\\VORN\\") + nonRegularFileName(kind) + ".bmp";
        // The vector keeps these objects alive until the test ends, since the reads that meet them
        // happen only in the loop below.
        nonRegularFiles.push_back(std::make_unique<NonRegularFile>(kind, workspace.resolve(name)));
        cases.push_back({name, workspace.resolve(name), false});
    }
    // A link to a bitmap outside the site is no photo; it stays, a link.
    const std::string link = "hardware\\VORN\\link.bmp";
    std::error_code noLinks;
    // The error code overload keeps a system that refuses links from throwing; the link case is
    // then left out.
    std::filesystem::create_symlink(outsideBitmap, workspace.resolve(link), noLinks);
    // A link that the library's own status does not see (wine's, under the
    // MSVC standard library) cannot be checked afterwards: as if none.
    if (!noLinks && std::filesystem::is_symlink(workspace.resolve(link))) {
        cases.push_back({link, workspace.resolve(link), false});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.photoPath);
        // Written anew in each round, because the case that moves it takes it away and the link
        // case needs a target that is a real bitmap. Only being a link then keeps that one from
        // being moved.
        writeFile(outsideBitmap, "BM a bitmap written elsewhere by the vendor");
        // Without this, a photo moved in an earlier round would look like the result of this one.
        std::filesystem::remove(workspace.resolve(kPhotoName));
        start("", std::string(kIdentityScenario) + "photo_path = " + c.photoPath + "\n");
        fields.clear();
        EXPECT_TRUE(readCard(kId));
        EXPECT_EQ(reader2nd().getHeadFileName(), kPhotoName);
        // The count is for this round alone: cases after the one that moves a file expect 0 again.
        EXPECT_EQ(host_seam::journal().fileMoves.size(), c.moved ? 1u : 0u);
        EXPECT_EQ(std::filesystem::exists(workspace.resolve(kPhotoName)), c.moved);
        if (!c.mustStay.empty()) {
            // symlink_status looks at the entry itself, so the link must still be there as a link,
            // whatever its target is.
            EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(c.mustStay)));
        }
    }
    // Both files are in the system's temporary folder, outside the workspace, so the test removes
    // them itself.
    std::filesystem::remove(outside);
    std::filesystem::remove(outsideBitmap);
}

TEST_F(TypedReadTest, NumberRequestWithoutANumberCardFallsThroughToTheIdentityCard) {
    start("[Config]\nRestTime=3\n", kIdentityScenario);
    EXPECT_TRUE(readCard(kEm));
    EXPECT_EQ(fields, identityFieldsCp936());
    EXPECT_EQ(workspace.trace(),
              (std::vector<std::string>{"VRN_LookupCard(2) = 0", "VRN_ReadMefire(255) = 1",
                                        "VRN_Beep2(0) = 1"}));
    // RestTime after the lookup, then RestTimeOK and RestTime after the read.
    EXPECT_EQ(sleeps.sleeps, (std::vector<std::uint32_t>{3, 100, 3}));
    EXPECT_EQ(events.events.size(), 1u);
}

TEST_F(TypedReadTest, SwitchedOffCardKindMakesNoLookup) {
    // A Mifare card is on the reader, so a lookup would have found it. The switched-off kind sends
    // the request straight on to the identity read.
    start("[Config]\nHaveMefire=0\n", std::string("mifare_card = 9\n") + kIdentityScenario);
    EXPECT_TRUE(readCard(kMifare));
    EXPECT_EQ(workspace.trace(),
              (std::vector<std::string>{"VRN_ReadMefire(255) = 1", "VRN_Beep2(0) = 1"}));
}

TEST_F(TypedReadTest, EnableSettingsCountOnlyWhenExactly1) {
    for (const char* value : {"0", "2", "-1", "x"}) {
        SCOPED_TRACE(value);
        // Both kinds get the same value, because an EM request falls through to the identity read:
        // if either setting counted as on, its vendor call would be in the trace.
        workspace.writeConfig(std::string("[Config]\nHaveEM=") + value + "\nHave2ID=" + value);
        workspace.writeScenario(std::string("port = 1001\nem_card = 1\n") + kIdentityScenario);
        ASSERT_TRUE(device().initialize());
        // Initialising leaves calls of its own in the trace, which must be empty for the check
        // below.
        clearRecords();
        fields.clear();
        EXPECT_FALSE(readCard(kEm, false));
        // With messages off there is no failure beep either, so the trace stays completely empty.
        EXPECT_TRUE(workspace.trace().empty());
        EXPECT_TRUE(sleeps.sleeps.empty());
        device().terminate();
    }
}

TEST_F(TypedReadTest, IdentityReadOffFailsWithTheFailureBeepAndMessage) {
    start("", kIdentityScenario);
    ASSERT_TRUE(readCard(kId));
    fields.clear();
    // The photo name survives terminating and starting again, which is what lets the second read
    // be checked against it.
    device().terminate();
    start("[Config]\nHave2ID=0\n", kIdentityScenario);

    EXPECT_FALSE(readCard(kId));
    EXPECT_EQ(reader2nd().getHeadFileName(), kPhotoName);  // no read attempted: unchanged
    EXPECT_TRUE(fields.empty());
    // RestTime follows an attempt. With identity reading off nothing is attempted, so there is no
    // pause, only the failure beep and the box.
    EXPECT_TRUE(sleeps.sleeps.empty());
    EXPECT_EQ(workspace.trace(), (std::vector<std::string>{"VRN_Beep2(5) = 1"}));
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, kText312);
    EXPECT_EQ(shown[0].flags, 0u);
}

// An attempted identity read empties the name even when it fails, unlike one that is switched off
// and leaves the name alone. Both vendor results, 0 and -1, count as failure.
TEST_F(TypedReadTest, FailedIdentityReadEmptiesTheHeadFileName) {
    start("", kIdentityScenario);
    ASSERT_TRUE(readCard(kId));
    for (const char* result : {"0", "-1"}) {
        workspace.writeScenario(std::string("port = 1001\nid_read_result = ") + result + "\n" +
                                kIdentityScenario);
        fields.clear();
        EXPECT_FALSE(readCard(kId, false));
        EXPECT_EQ(reader2nd().getHeadFileName(), "");
        EXPECT_TRUE(fields.empty());
    }
}

TEST_F(TypedReadTest, BlankIdentityNumberIsHandedOverButFails) {
    // The number is blanks only. They are trimmed to an empty text, so the card is read, its photo
    // moved and its event raised before the call is judged a failure.
    start("", "id.name = 李四\nid.number =    \n");
    EXPECT_FALSE(readCard(kId));
    ASSERT_EQ(fields.size(), 13u);
    EXPECT_EQ(fields[4], "");
    EXPECT_EQ(reader2nd().getHeadFileName(), photoNameWith(""));
    EXPECT_TRUE(std::filesystem::exists(workspace.resolve(photoNameWith(""))));
    EXPECT_EQ(events.events.size(), 1u);
    // The success beep, then the failure beep and message.
    EXPECT_EQ(workspace.trace(),
              (std::vector<std::string>{"VRN_ReadMefire(255) = 1", "VRN_Beep2(0) = 1",
                                        "VRN_Beep2(5) = 1"}));
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, kText312);
}

TEST_F(TypedReadTest, FilledListGetsItsPhotoNameFromThisRead) {
    start("", kIdentityScenario);
    fields = numberFields("OLD-CARD");
    EXPECT_TRUE(readCard(kId));
    // A filled list is added to: its 13 entries and 10 more make 23. The number, entry 4 of a
    // read, lands at 13 + 4 = 17, while entry 4 is still the caller's old value. A photo name
    // taken from entry 4 of this list would therefore be the wrong one.
    ASSERT_EQ(fields.size(), 23u);
    EXPECT_EQ(fields[4], "OLD-CARD");
    EXPECT_EQ(fields[17], kIdentityNumber);
    EXPECT_EQ(reader2nd().getHeadFileName(), kPhotoName);
    EXPECT_TRUE(std::filesystem::exists(workspace.resolve(kPhotoName)));
    // The event carries this card's 13 entries, not the caller's list.
    ASSERT_EQ(events.events.size(), 1u);
    EXPECT_EQ(events.events[0].fields, identityFieldsCp936());
}

// Also with an empty list the event carries the read's own list: what a
// listener does to it never reaches the caller's.
TEST_F(TypedReadTest, ListenerThatChangesTheEventsListLeavesTheCallersAlone) {
    start("", kIdentityScenario);
    // Were the event's pointer the caller's list, this would empty the fields checked at the end.
    const int id = CEventManager::Instance()->subscribe([](int, std::intptr_t, void* data) {
        static_cast<std::vector<std::string>*>(data)->clear();
    });
    const bool read = readCard(kId);
    // The event manager is shared through Instance(), so a subscription left in place would go on
    // emptying the lists of later events.
    CEventManager::Instance()->unsubscribe(id);
    EXPECT_TRUE(read);
    EXPECT_EQ(fields, identityFieldsCp936());
}

TEST_F(TypedReadTest, UnterminatedFieldsAreCutAtTheirWidth) {
    start("", std::string(kIdentityScenario) + "id_unterminated = 1\n");
    EXPECT_TRUE(readCard(kId, false));
    ASSERT_EQ(fields.size(), 13u);
    // Widths are in bytes of the converted text. With no terminator to stop at, the width alone
    // ends the field, so nothing of the next field may run into it.
    EXPECT_EQ(fields[0].size(), 30u);
    EXPECT_EQ(fields[4].size(), 36u);
    EXPECT_EQ(fields[5].size(), 70u);
}

// --- event switch, beep length, pauses and reset ----------------------------

TEST_F(TypedReadTest, EventSwitchOffRaisesNoEventAndIsReadOnce) {
    start("[common]\nnotify_2nd_read_event=0\n", kIdentityScenario);
    ASSERT_TRUE(readCard(kId));
    // The switch is turned on between two reads of the same session. The second read still raises
    // no event, and the log holds a single lookup of that section, so the first value is kept.
    workspace.writeConfig("[common]\nnotify_2nd_read_event=1\n");
    ASSERT_TRUE(readCard(kId));
    EXPECT_TRUE(events.events.empty());
    EXPECT_EQ(callsStartingWith("kelGetPrivateProfileInt(common").size(), 1u);
}

TEST_F(TypedReadTest, BeepLengthIsTheLowByteOfBeepTime) {
    // Only the low byte counts, and the vendor code matches that byte divided by 100, rounded
    // down: 300 leaves 44 and gives 0, 356 leaves 100 and gives 1, 25855 leaves 255 and gives 2.
    // The success beep thus cannot exceed 2, while the failure beep is 5.
    const std::pair<const char*, const char*> cases[] = {
        {"3", "VRN_Beep2(0) = 1"},     {"300", "VRN_Beep2(0) = 1"},  // 300 -> 44
        {"356", "VRN_Beep2(1) = 1"},                                 // 356 -> 100
        {"25855", "VRN_Beep2(2) = 1"},                               // 25855 -> 255
        {"-1", "VRN_Beep2(2) = 1"},                                  // 0xFF
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        workspace.writeConfig(std::string("[Config]\nBeepTime=") + c.first + "\n");
        workspace.writeScenario("port = 1001\nem_card = 1\n");
        ASSERT_TRUE(device().initialize());
        workspace.clearTrace();
        EXPECT_TRUE(readCard(kEm));
        // The card lookup is in the trace as well, so only the beep lines are compared.
        EXPECT_EQ(linesStartingWith(workspace.trace(), "VRN_Beep2"),
                  (std::vector<std::string>{c.second}));
        device().terminate();
    }
}

struct PauseCase {
    const char* name;
    std::string config;
    // In order: AwaysTime if set, RestTimeOK after the card is found, then RestTime.
    std::vector<std::uint32_t> found;     // EM card on the reader
    // AwaysTime if set, then RestTime twice: once after the EM lookup and once after the identity
    // read it falls through to. RestTimeOK belongs to success and does not appear.
    std::vector<std::uint32_t> notFound;  // nothing on the reader
};

// Names the case in test output; its bytes would include padding.
void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

class PauseTest : public TypedReadTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PauseTest, PausesInOrderWithTheirValues) {
    start("[Config]\n" + GetParam().config, "em_card = 1\n");
    EXPECT_TRUE(readCard(kEm, false));
    EXPECT_EQ(sleeps.sleeps, GetParam().found);

    // Takes the card away without initialising again, so the same pause settings apply to the
    // failing read.
    workspace.writeScenario("port = 1001\n");
    sleeps.sleeps.clear();
    EXPECT_FALSE(readCard(kEm, false));
    EXPECT_EQ(sleeps.sleeps, GetParam().notFound);
}

// An unset AwaysTime adds no pause at all, so Defaults has two entries, while -1 adds one of 0 and
// makes three. 2147483647, the top of the signed range, is passed on unchanged.
INSTANTIATE_TEST_SUITE_P(
    Settings, PauseTest,
    ::testing::Values(PauseCase{"Defaults", "", {100, 0}, {0, 0}},
                      PauseCase{"Configured",
                                "AwaysTime=20\nRestTime=5\nRestTimeOK=30\n",
                                {20, 30, 5},
                                {20, 5, 5}},
                      // Negative values would be days, or for ever, as unsigned milliseconds.
                      PauseCase{"NegativePauseZero",
                                "AwaysTime=-1\nRestTime=-1\nRestTimeOK=-100\n",
                                {0, 0, 0},
                                {0, 0, 0}},
                      PauseCase{"LargestPositive",
                                "RestTime=2147483647\nRestTimeOK=0\n",
                                {0, 2147483647},
                                {2147483647, 2147483647}}),
    [](const auto& info) { return std::string(info.param.name); });

// The reset comes last whether the read succeeds or fails. The failing call makes two attempts,
// the lookup and the identity read, but resets only once. A refused card type does not get this
// far.
TEST_F(TypedReadTest, ConfiguredResetEndsEveryAcceptedCall) {
    start("[Config]\nAwaysReset=1\n", "em_card = 1\n");
    EXPECT_TRUE(readCard(kEm));
    EXPECT_EQ(workspace.trace().back(), "VRN_GT_Reset() = 1");
    workspace.writeScenario("port = 1001\n");
    workspace.clearTrace();
    EXPECT_FALSE(readCard(kMifare, false));
    EXPECT_EQ(workspace.trace().back(), "VRN_GT_Reset() = 1");
    EXPECT_EQ(linesStartingWith(workspace.trace(), "VRN_GT_Reset").size(), 1u);
}

// --- not initialised ----------------------------------------------------------

TEST_F(TypedReadTest, WithoutTheLibraryTheReadFailsWithItsMessage) {
    // Initialising fails on this port, so the reads below run on a device that was never opened.
    workspace.writeScenario("port = 9999\n");
    EXPECT_FALSE(device().initialize());
    clearRecords();

    EXPECT_FALSE(readCard(kId, false));
    EXPECT_TRUE(boxes().empty());
    EXPECT_FALSE(readCard(kEm, true));
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, kText312);
    EXPECT_TRUE(fields.empty());
    // Even the call with messages on leaves no beep line here, unlike an identity read that is
    // merely switched off; the box is its only sign.
    EXPECT_TRUE(workspace.trace().empty());
}

}  // namespace
}  // namespace vorn_test

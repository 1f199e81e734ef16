#include "fault_matrix.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "expected_texts.h"
#include "hardware_vorn/connection/vendor_api.h"
#include "platform/tooling.h"

namespace fs = std::filesystem;

namespace vorn_test {

namespace {

constexpr const char* kEmNumber = kEmCardNumber;
constexpr const char* kMifareNumber = kMifareCardNumber;
constexpr const char* kCallerEntry = "caller's entry";
// With the caller's entry first, a read's number lands one place later.
constexpr std::size_t kNumberAfterCallerEntry = 5;
// 16 USB ports and COM 0..16, the longest search the settings can ask for.
constexpr std::size_t kMostInitCalls = 33;
constexpr int kWriteBlock = 5;
constexpr int kBeepLength = 100;
constexpr const char* kVendorBeep = "VRN_Beep2(1)";
constexpr const char* kVendorPhoto = "zp.bmp";
constexpr int kLastComPort = 16;
constexpr int kFirstUsbPort = 1001;
constexpr int kLastUsbPort = 1016;

const char* cardName(Card card) {
    switch (card) {
        case Card::None:
            return "none";
        case Card::Em:
            return "EM";
        case Card::Mifare:
            return "Mifare";
        case Card::Identity:
            return "identity";
    }
    return "?";
}

// Turns a number into the card it belongs to, so that a row can state its outcome as a Card. An
// empty number means no card; an unknown one is reported as a failure of its own.
Card cardOf(const std::string& number) {
    if (number.empty()) return Card::None;
    if (number == kEmNumber) return Card::Em;
    if (number == kMifareNumber) return Card::Mifare;
    // Unterminated fields add filler behind the number.
    if (number.compare(0, std::strlen(kIdentityNumber), kIdentityNumber) == 0) {
        return Card::Identity;
    }
    ADD_FAILURE() << "a number of no card on the reader: " << number;
    return Card::None;
}

bool isUsb(int port) { return port >= kFirstUsbPort; }

void setClaim(int port, bool claimed) {
    if (isUsb(port)) {
        CHardwareMgr::Instance()->setUsbUsed(port, claimed);
    } else {
        CHardwareMgr::Instance()->setComUsed(port, claimed);
    }
}

// Lists COM ports first and then USB ports, each in ascending order. The result is compared with
// claimedElsewhere as a vector, so a row has to list its ports in the same order.
std::vector<int> claimedPorts() {
    std::vector<int> claimed;
    for (int port = 0; port <= kLastComPort; ++port) {
        if (CHardwareMgr::Instance()->isComUsed(port)) claimed.push_back(port);
    }
    for (int port = kFirstUsbPort; port <= kLastUsbPort; ++port) {
        if (CHardwareMgr::Instance()->isUsbUsed(port)) claimed.push_back(port);
    }
    return claimed;
}

// What a path holds, for checking that nothing was written or removed.
std::string stateOf(const fs::path& path) {
    // The folder test comes first because a folder exists but is no regular file, and would
    // otherwise be reported as the wrong kind.
    if (fs::is_directory(path)) return "<folder>";
    if (!fs::exists(path)) return "<none>";
    // Reading a FIFO or a terminal here would wait.
    if (!fs::is_regular_file(path)) return "<no regular file>";
    return readFile(path);
}

std::vector<std::string> boxTexts() {
    std::vector<std::string> texts;
    for (const auto& box : host_seam::journal().messageBoxes) texts.push_back(box.text);
    return texts;
}

std::vector<std::string> repeated(std::size_t count, const char* text) {
    // The string is built even when count is 0, and building it from null is undefined. A row that
    // expects no box may therefore leave its message null.
    return std::vector<std::string>(count, text != nullptr ? text : "");
}

}  // namespace

std::ostream& operator<<(std::ostream& out, Card card) { return out << cardName(card); }

std::ostream& operator<<(std::ostream& out, Photo photo) {
    // Indexed by the enumerator's value, so the texts have to stay in the order of Photo's
    // enumerators.
    const char* const names[] = {"no photo", "photo in img", "photo left with the vendor"};
    return out << names[static_cast<int>(photo)];
}

std::string allCards() {
    return std::string(kEmCardScenario) + kMifareCardScenario + kIdentityScenario;
}

std::string readerOn(int port, const std::string& cards) {
    return "port = " + std::to_string(port) + "\n" + cards;
}

std::vector<std::string> FaultMatrixTest::keptFiles() const {
    return {stateOf(workspace.deviceDirectory() / "config.ini"),
            fs::is_directory(workspace.imgDirectory()) ? "<folder>"
                                                       : stateOf(workspace.imgDirectory())};
}

// Tries until the first success or until initAttempts is used up. A row that succeeds has to name
// the exact attempt, because the boxes are counted from it.
bool FaultMatrixTest::initialiseAsExpected(const Outcome& expected) {
    bool initialized = false;
    std::size_t initCallsBefore = 0;
    // The trace stays: the reader counts its failed inits in it.
    for (int attempt = 0; attempt < expected.initAttempts && !initialized; ++attempt) {
        initialized = device().initialize();
        const std::size_t initCalls = linesStartingWith(workspace.trace(), "VRN_Init(").size();
        // The trace grows over all attempts, so the calls of one attempt are the difference
        // between two counts: 33 after the first and 50 after the second means 17 for the second.
        EXPECT_LE(initCalls - initCallsBefore, kMostInitCalls) << "attempt " << attempt;
        initCallsBefore = initCalls;
    }
    EXPECT_EQ(initialized, expected.initialized);
    // All attempts but a successful last one have to show the message: 3 attempts that end in
    // success give 2 boxes, 3 that fail give 3.
    const int failures = expected.initAttempts - (expected.initialized ? 1 : 0);
    EXPECT_EQ(boxTexts(), repeated(failures, expected.initMessage));
    return initialized;
}

bool FaultMatrixTest::readCardAs(HW_CARD_TYPE type, Card expected) {
    // The vector starts with an entry of the caller's, which shows that a read appends behind it
    // and that a failed read leaves it alone.
    std::vector<std::string> fields{kCallerEntry};
    const bool read = reader2nd().readCard(fields, type, true, 0);
    EXPECT_EQ(fields.front(), kCallerEntry) << "readCard(" << type << ")";
    Card card = Card::None;
    if (read) {
        EXPECT_EQ(fields.size(), kCardFields) << "readCard(" << type << ")";
        // EXPECT_EQ does not stop the test, so the size is tested again before the index is used.
        if (fields.size() > kNumberAfterCallerEntry) card = cardOf(fields[kNumberAfterCallerEntry]);
    } else {
        EXPECT_EQ(fields.size(), 1u) << "a failed readCard(" << type << ") appended entries";
    }
    EXPECT_EQ(card, expected) << "readCard(" << type << ")";
    return read;
}

void FaultMatrixTest::runOperations(const Outcome& expected) {
    clearRecords();
    const std::pair<HW_CARD_TYPE, Card> typedReads[] = {{HW_CARD_EM, expected.em},
                                                        {HW_CARD_MIFARE, expected.mifare},
                                                        {HW_CARD_ID_2ND, expected.identity}};
    // Counted from what the reads returned, not from the row, so a wrong read is reported by
    // readCardAs and does not also upset the count of boxes.
    std::size_t failedReads = 0;
    for (const auto& read : typedReads) {
        if (!readCardAs(read.first, read.second)) ++failedReads;
    }

    // If read returned 0 without setting data, this text would reach cardOf, which reports it as
    // the number of no card.
    std::string data = "previous";
    const int polled = ic().read(data, kAskForNumber, false, nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(polled == 0 ? cardOf(data) : Card::None, expected.poll) << "read";

    std::uint8_t block[16] = {0xDE, 0xAD, 0xBE, 0xEF};
    std::string unused;
    EXPECT_EQ(ic().write(0, unused, kWriteBlock, false, nullptr, block, sizeof block, nullptr),
              expected.write);

    // The trace is emptied first so that a beep line left by an earlier step cannot count for this
    // call. beep has to return 0 even in rows where it does not reach the vendor's library.
    workspace.clearTrace();
    EXPECT_EQ(device().beep(kBeepLength), 0);
    EXPECT_EQ(!linesStartingWith(workspace.trace(), kVendorBeep).empty(),
              expected.beepReachesVendor);

    // Only the failed typed reads speak; read, write and beep never do.
    EXPECT_EQ(boxTexts(), repeated(failedReads, kText312));
    EXPECT_EQ(!events.events.empty(), expected.event);
    for (const ReceivedEvent& event : events.events) EXPECT_EQ(event.fields.size(), kCardFields);
    for (std::uint32_t pause : sleeps.sleeps) EXPECT_LE(pause, expected.longestPause);
}

// The photo has to be in one place at most: still in the device folder under the vendor's name, or
// moved to img as a single file.
void FaultMatrixTest::checkPhotoOnDisk(Photo expected) {
    std::vector<fs::path> inImg;
    if (fs::is_directory(workspace.imgDirectory())) {
        for (const auto& entry : fs::directory_iterator(workspace.imgDirectory())) {
            inImg.push_back(entry.path());
        }
    }
    const bool withVendor = fs::exists(workspace.deviceDirectory() / kVendorPhoto);
    EXPECT_FALSE(withVendor && !inImg.empty()) << "the photo is in both places";
    EXPECT_LE(inImg.size(), 1u);
    const Photo found = withVendor ? Photo::WithVendor : inImg.empty() ? Photo::None : Photo::InImg;
    EXPECT_EQ(found, expected);
    if (found == Photo::InImg) {
        // A BMP file starts with the letters "BM", so an empty or cut-off file is noticed.
        EXPECT_EQ(readFile(inImg.front()).substr(0, 2), "BM");
    }
}

void FaultMatrixTest::terminateAndCheckReleased(std::vector<int> claimed) {
    // The port the reader opened stays claimed: claims are never given back.
    if (device().isInitialized()) claimed.push_back(device().openPort);
    std::sort(claimed.begin(), claimed.end());
    device().terminate();
    EXPECT_FALSE(device().isInitialized());
    EXPECT_FALSE(platform::isLibraryLoaded(vorn::vendorLibraryPath(workspace.folder())));
    EXPECT_EQ(claimedPorts(), claimed);
}

void FaultMatrixTest::recoverWithAGoodScenario() {
    // The row's own claims go first, as one of them may be on the port that the good scenario
    // uses.
    for (int port : GetParam().claimedElsewhere) setClaim(port, false);
    workspace.installReader();
    // remove_all also takes a folder standing in place of config.ini, with its content, and
    // accepts a path that does not exist.
    fs::remove_all(workspace.deviceDirectory() / "config.ini");
    workspace.writeConfig("");
    // A row may have put a file where img belongs or removed it; remove accepts a missing path, so
    // both end in a new folder.
    if (!fs::is_directory(workspace.imgDirectory())) {
        fs::remove(workspace.imgDirectory());
        fs::create_directories(workspace.imgDirectory());
    }
    workspace.writeScenario(readerOn(kFirstUsbPort, allCards()));
    clearRecords();

    ASSERT_TRUE(device().initialize());
    std::vector<std::string> fields;
    ASSERT_TRUE(reader2nd().readCard(fields, HW_CARD_ID_2ND, true, 0));
    ASSERT_EQ(fields.size(), kCardFields);
    // The vector started empty here, so the number is at 4 and not at 5 as in readCardAs.
    EXPECT_EQ(fields[4], kIdentityNumber);
    EXPECT_TRUE(platform::fileExists(workspace.resolve(reader2nd().getHeadFileName()).string()));
    EXPECT_TRUE(boxes().empty());
}

void FaultMatrixTest::runRow() {
    const FaultCase& c = GetParam();
    workspace.writeScenario(c.scenario);
    workspace.writeConfig(c.config);
    for (int port : c.claimedElsewhere) setClaim(port, true);
    // The hook runs after the files are written, so it can damage or replace them, and before the
    // snapshot below, so its changes count as the state to be kept.
    if (c.beforeInit) c.beforeInit(workspace);
    const std::vector<std::string> kept = keptFiles();
    plugin();
    clearRecords();

    initialiseAsExpected(c.outcome);
    if (c.afterInit) c.afterInit(workspace);
    runOperations(c.outcome);
    checkPhotoOnDisk(c.outcome.photo);
    terminateAndCheckReleased(c.claimedElsewhere);
    // This has to come before the recovery, which writes a new config.ini and may replace img.
    EXPECT_EQ(keptFiles(), kept) << "the configuration or img changed";
    recoverWithAGoodScenario();
}

}  // namespace vorn_test

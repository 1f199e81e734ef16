// Every injected fault against every operation: readCard for EM, Mifare and
// identity cards, read, write, beep, and initialise and terminate. Each row
// ends with the reader working again. docs/fault-matrix.md is this table.
#include <filesystem>
#include <memory>

#include "expected_texts.h"
#include "fault_matrix.h"
#include "non_regular_files.h"
#include "vendor/vrn_api.h"

namespace fs = std::filesystem;

namespace vorn_test {
namespace {

constexpr int kUsbReaderPort = 1001;
constexpr int kLastComPort = 16;

// --- outcomes -----------------------------------------------------------------

// The reader works: every read finds its own card.
Outcome allRead() { return Outcome{}; }

// Initialisation fails; nothing after it reaches the vendor.
Outcome unbound(const char* message) {
    Outcome o;
    o.initialized = false;
    o.initMessage = message;
    o.em = o.mifare = o.identity = o.poll = Card::None;
    o.write = -1;
    o.beepReachesVendor = false;
    o.event = false;
    o.photo = Photo::None;
    return o;
}

// Only an identity card lies on the reader: every read falls through to it.
Outcome identityOnly(Photo photo) {
    Outcome o;
    o.em = o.mifare = o.identity = o.poll = Card::Identity;
    o.photo = photo;
    return o;
}

Outcome readerGone() {
    Outcome o;
    o.em = o.mifare = o.identity = o.poll = Card::None;
    o.write = -1;
    o.event = false;
    o.photo = Photo::None;
    return o;
}

Outcome initFailingTimes(int failures) {
    Outcome o;
    o.initAttempts = failures + 1;
    o.initMessage = kText130;
    return o;
}

// --- faults -------------------------------------------------------------------

// The reader on USB 1001 with only an identity card.
std::string identityCard(const std::string& extra) {
    return readerOn(kUsbReaderPort, kIdentityScenario + extra);
}

void removeReader(DeviceWorkspace& w) { w.removeReader(); }

void removeImg(DeviceWorkspace& w) { fs::remove_all(w.imgDirectory()); }

void imgIsAFile(DeviceWorkspace& w) {
    fs::remove_all(w.imgDirectory());
    writeFile(w.imgDirectory(), "a file where the photo folder should be");
}

void removeConfig(DeviceWorkspace& w) { fs::remove(w.deviceDirectory() / "config.ini"); }

// A folder cannot be read as a file, on POSIX and on Windows alike.
void configIsAFolder(DeviceWorkspace& w) {
    removeConfig(w);
    fs::create_directories(w.deviceDirectory() / "config.ini");
}

// A FIFO, a socket or a terminal where config.ini should be; it lives as
// long as the row.
WorkspaceStep configIsA(NonRegularFileKind kind) {
    auto held = std::make_shared<std::unique_ptr<NonRegularFile>>();
    return [kind, held](DeviceWorkspace& w) {
        removeConfig(w);
        *held = std::make_unique<NonRegularFile>(kind, w.deviceDirectory() / "config.ini",
                                                 "[Config]\nHaveEM=0\n");
    };
}

// The reader stops answering while the port stays open.
void unplugReader(DeviceWorkspace& w) {
    w.writeScenario(readerOn(
        kUsbReaderPort, allCards() + "lookup = fail\nid_read_result = -1\nwrite_result = 0\n"));
}

std::vector<FaultCase> generalFaults() {
    const std::string good = readerOn(kUsbReaderPort, allCards());
    std::vector<FaultCase> rows = {
        {"LibraryMissing", good, unbound(kText43), removeReader},
        {"InitFailsOnEveryPort", readerOn(0, allCards()), unbound(kText130)},
        {"InitFailsOnce", good + "init_failures = 1\n", initFailingTimes(1)},
        {"InitFailsThreeTimes", good + "init_failures = 3\n", initFailingTimes(3)},
        {"PortClaimedByAnotherDevice", good, unbound(kText130), {}, {}, {kUsbReaderPort}},
        {"ReaderGoneAfterInit", good, readerGone(), {}, unplugReader},
        {"UnterminatedFields", identityCard("id_unterminated = 1\n"),
         identityOnly(Photo::WithVendor)},
        {"PhotoMissing", identityCard("photo = missing\n"), identityOnly(Photo::None)},
        {"ImgFolderMissing", identityCard(""), identityOnly(Photo::WithVendor), removeImg},
        {"ImgIsAFile", identityCard(""), identityOnly(Photo::WithVendor), imgIsAFile},
        {"ConfigMissing", good, allRead(), removeConfig},
        {"ConfigIsAFolder", good, allRead(), configIsAFolder},
    };
    for (NonRegularFileKind kind : nonRegularFileKinds()) {
        rows.push_back({std::string("ConfigIsA") + nonRegularFileName(kind), good, allRead(),
                        configIsA(kind)});
    }
    for (const char* entry : vendor::kEntryNames) {
        const std::string variant = std::string("without_") + entry;
        rows.push_back({std::string("Missing_") + entry, good, unbound(kText43),
                        [variant](DeviceWorkspace& w) { w.installReader(variant); }});
    }
    return rows;
}

// --- extreme values -----------------------------------------------------------

// -1, 0, the first value past INT32_MAX, the largest unsigned value, text.
const std::vector<const char*> kEveryExtreme = {"-1", "0", "2147483648", "4294967295", "yes"};
// The extremes that read as a non-zero value, and those that read as 0.
const std::vector<const char*> kNonZero = {"-1", "2147483648", "4294967295"};
const std::vector<const char*> kZero = {"0", "yes"};

struct ExtremeRow {
    const char* section;
    const char* key;
    std::vector<const char*> values;
    Outcome outcome;
};

Outcome with(Outcome o, Card em, Card mifare, Card identity, Card poll) {
    o.em = em;
    o.mifare = mifare;
    o.identity = identity;
    o.poll = poll;
    return o;
}

Outcome withoutIdentityReads() {
    Outcome o = with(allRead(), Card::Em, Card::Mifare, Card::None, Card::Em);
    o.event = false;
    o.photo = Photo::None;
    return o;
}

Outcome withoutPauses() {
    Outcome o = allRead();
    o.longestPause = 0;
    return o;
}

Outcome withoutEvent() {
    Outcome o = allRead();
    o.event = false;
    return o;
}

Outcome silent() {
    Outcome o = allRead();
    o.beepReachesVendor = false;
    return o;
}

// The reader is on the last COM port, so the COM search and its start matter.
std::vector<ExtremeRow> extremeRows() {
    using C = Card;
    return {
        {"Config", "ComPort", kEveryExtreme, allRead()},
        {"Config", "ComBaud", kEveryExtreme, allRead()},
        {"Config", "BeepTime", kEveryExtreme, allRead()},
        {"Config", "HaveEM", kEveryExtreme,
         with(allRead(), C::Identity, C::Mifare, C::Identity, C::Mifare)},
        {"Config", "HaveMefire", kEveryExtreme,
         with(allRead(), C::Em, C::Identity, C::Identity, C::Em)},
        {"Config", "Have2ID", kEveryExtreme, withoutIdentityReads()},
        {"Config", "AwaysReset", kEveryExtreme, allRead()},
        {"Config", "AwaysTime", kEveryExtreme, allRead()},
        {"Config", "ResetBeforeOP", kEveryExtreme, allRead()},
        {"Config", "RestTime", kEveryExtreme, allRead()},
        {"Config", "RestTimeOK", kEveryExtreme, withoutPauses()},
        {"Config", "beep-enabled", kNonZero, allRead()},
        {"Config", "beep-enabled", kZero, silent()},
        // -1 searches; any other value names a fixed port the reader is not on.
        {"port", "fix", {"-1", "4294967295"}, allRead()},
        {"port", "fix", {"0", "2147483648", "yes"}, unbound(kText130)},
        {"common", "notify_2nd_read_event", kNonZero, allRead()},
        {"common", "notify_2nd_read_event", kZero, withoutEvent()},
    };
}

// A test name: letters, digits and "_" only.
std::string nameOf(std::string key, const std::string& value) {
    for (char& c : key) {
        if (c == '-') c = '_';
    }
    std::string name = key + "_";
    for (char c : value) name += c == '-' ? std::string("minus") : std::string(1, c);
    return name;
}

std::vector<FaultCase> extremeValueFaults() {
    std::vector<FaultCase> rows;
    for (const ExtremeRow& row : extremeRows()) {
        for (const char* value : row.values) {
            const std::string config =
                std::string("[") + row.section + "]\n" + row.key + "=" + value + "\n";
            rows.push_back({nameOf(row.key, value),
                            readerOn(kLastComPort, allCards()),
                            row.outcome,
                            {},
                            {},
                            {},
                            config});
        }
    }
    return rows;
}

std::string rowName(const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; }

TEST_P(FaultMatrixTest, EndsWithNothingLostAndTheReaderWorkingAgain) { runRow(); }

INSTANTIATE_TEST_SUITE_P(Faults, FaultMatrixTest, ::testing::ValuesIn(generalFaults()), rowName);
INSTANTIATE_TEST_SUITE_P(ExtremeValues, FaultMatrixTest, ::testing::ValuesIn(extremeValueFaults()),
                         rowName);

}  // namespace
}  // namespace vorn_test

// vorn-host's reads end to end: read and poll, the photo, a failed read,
// its messages and --quiet, --repeat and --interval.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>

#include "host/hardware.h"
#include "host/seams.h"
#include "host_program_fixture.h"
#include "loaded_plugin.h"
#include "platform/platform.h"
#include "platform/tooling.h"
#include "sample_cards.h"
#include "tools/vorn_host/program/host_program.h"
#include "vorn_version.h"

namespace vorn_test {
namespace {

const std::vector<std::string> kIdentityFields = identityFieldsUtf8();
// The photo name as the program prints it: in this platform's form.
const std::string kPhotoShown = platform::nativePath(kIdentityPhotoName);

// --- read -------------------------------------------------------------------

struct ReadCase {
    const char* name;
    const char* type;
    int typeNumber;
    std::string number;
    bool identity;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadTest : public HostProgramTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadTest, ReadsTheAskedCardAmongAllThree) {
    const ReadCase& c = GetParam();
    useCards(kEmCard + kMifareCard + kIdentityCard);
    const Json read = runJson({"read", "--type", c.type}, kExitOk);

    EXPECT_EQ(read["command"], "read");
    EXPECT_EQ(read["type"], c.typeNumber);
    EXPECT_EQ(read["ok"], true);
    EXPECT_EQ(read["attempts"], 1);
    EXPECT_EQ(read["number"], c.number);
    const std::vector<std::string> fields = read["fields"];
    ASSERT_EQ(fields.size(), 13u);
    EXPECT_EQ(fields[4], c.number);
    if (c.identity) {
        EXPECT_EQ(fields, kIdentityFields);
        EXPECT_EQ(read["answered_by"], "identity card");
        EXPECT_EQ(read["photo"], kPhotoShown);
        EXPECT_EQ(read["photo_exists"], true);
        EXPECT_EQ(read["photo_problem"], "");
        EXPECT_EQ(read["events"], 1);
    } else {
        EXPECT_EQ(fields[0], "");
        EXPECT_EQ(read["answered_by"], "number card");
        EXPECT_EQ(read["photo"], "");
        EXPECT_EQ(read["photo_exists"], false);
        EXPECT_EQ(read["events"], 0);
    }
    expectNoMessages(read);
}

INSTANTIATE_TEST_SUITE_P(Types, ReadTest,
                         ::testing::Values(ReadCase{"Em", "em", 8, kEmNumber, false},
                                           ReadCase{"EmByNumber", "8", 8, kEmNumber, false},
                                           ReadCase{"Mifare", "mifare", 7, kMifareNumber, false},
                                           ReadCase{"MifareByNumber", "7", 7, kMifareNumber, false},
                                           ReadCase{"Identity", "id", 1, kIdentityNumber, true},
                                           ReadCase{"IdentityByNumber", "1", 1, kIdentityNumber,
                                                    true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostProgramTest, IdentityReadForPeopleShowsLabelledFieldsPhotoAndEvent) {
    useCards(kIdentityCard);
    last = run({"read", "--type", "id"});
    ASSERT_EQ(last.status, kExitOk) << last.err;
    for (const std::string& line : std::vector<std::string>{
             "card number: 11010519491231002X\n", "name: 张三\n", "sex: 男\n", "nation: 汉\n",
             "birth: 19491231\n", "identity number: 11010519491231002X\n",
             "address: 北京市东城区景山前街4号\n", "authority: 北京市公安局东城分局\n",
             "validity start: 20100101\n", "validity end: 20300101\n",
             "photo: " + kPhotoShown + " (exists)\n", "event 1002: 13 fields: 张三, 男"}) {
        EXPECT_TRUE(contains(last.out, line)) << line << "\nin:\n" << last.out;
    }
    EXPECT_FALSE(contains(last.out, "note:")) << last.out;
    EXPECT_EQ(readFile(workspace.resolve(kIdentityPhotoName)).substr(0, 2), "BM");
}

TEST_F(HostProgramTest, NumberCardReadForPeopleShowsOnlyTheNumber) {
    useCards(kEmCard);
    last = run({"read", "--type", "em"});
    EXPECT_EQ(last.status, kExitOk);
    EXPECT_EQ(last.out, std::string("read EM card: card read\ncard number: ") + kEmNumber + "\n");
}

// The reader answers a read for a number card with an identity card when no
// number card lies on it; the program says so instead of passing it off as
// the card asked for.
TEST_F(HostProgramTest, NumberCardReadAnsweredByAnIdentityCardSaysSo) {
    useCards(kIdentityCard);
    const Json read = runJson({"read", "--type", "mifare"}, kExitOk);
    EXPECT_EQ(read["answered_by"], "identity card");
    EXPECT_EQ(read["number"], kIdentityNumber);

    last = run({"read", "--type", "em"});
    EXPECT_EQ(last.status, kExitOk);
    EXPECT_TRUE(contains(last.out,
                         "read EM card: card read\n"
                         "note: an identity card answered, not the EM card asked for\n"))
        << last.out;
}

enum class ImgFolder { Present, Removed, AFile };

struct PhotoCase {
    const char* name;
    std::string scenario;
    ImgFolder img;
    bool exists;              // this read's photo is in img
    std::string problem;      // a part of it; empty: none
    bool olderPhoto = false;  // img already holds a photo of this name
    // What holds the photo's name before the read: the earlier photo kept
    // read-only, held open by another program, or a folder.
    enum class Earlier { AsIs, ReadOnly, HeldOpen, Folder } earlier = Earlier::AsIs;
};

void PrintTo(const PhotoCase& c, std::ostream* os) { *os << c.name; }

class PhotoTest : public HostProgramTest, public ::testing::WithParamInterface<PhotoCase> {};

TEST_P(PhotoTest, SaysWhetherThePhotoWasMovedAndWhyNot) {
    const PhotoCase& c = GetParam();
    const auto notABitmap = workspace.root() / "notes.txt";
    writeFile(notABitmap, "not a picture\n");
    std::string scenario = c.scenario;
    if (scenario == "photo_path = <text file>\n") {
        scenario = "photo_path = " + systemPath(notABitmap) + "\n";
    }
    useCards(kIdentityCard + scenario);
    if (c.img != ImgFolder::Present) std::filesystem::remove_all(workspace.imgDirectory());
    if (c.img == ImgFolder::AFile) writeFile(workspace.imgDirectory(), "a file, not a folder");
    if (c.olderPhoto)
        writeFile(workspace.resolve(kIdentityPhotoName), "BM an earlier read's photo");
    if (c.earlier == PhotoCase::Earlier::ReadOnly) {
        std::filesystem::permissions(workspace.resolve(kIdentityPhotoName),
                                     std::filesystem::perms::owner_read);
    }
    if (c.earlier == PhotoCase::Earlier::Folder) {
        std::filesystem::create_directories(workspace.resolve(kIdentityPhotoName) / "x");
    }
    // Open as a picture viewer keeps it: the stream shares no deletion.
    std::optional<std::ifstream> viewer;
    if (c.earlier == PhotoCase::Earlier::HeldOpen)
        viewer.emplace(workspace.resolve(kIdentityPhotoName));

    const Json read = runJson({"read", "--type", "id"}, kExitOk);
    EXPECT_EQ(read["photo"], kPhotoShown);
    EXPECT_EQ(read["photo_exists"], c.exists);
    EXPECT_EQ(std::filesystem::is_regular_file(workspace.resolve(kIdentityPhotoName)),
              c.exists || c.olderPhoto);
    const std::string problem = read["photo_problem"];
    if (c.problem.empty()) {
        EXPECT_EQ(problem, "");
    } else {
        EXPECT_TRUE(contains(problem, c.problem)) << problem;
    }

    last = run({"read", "--type", "id"});
    const std::string shown = c.problem.empty() ? "(exists)" : c.problem;
    EXPECT_TRUE(contains(last.out, "photo: " + kPhotoShown + " (")) << last.out;
    EXPECT_TRUE(contains(last.out, shown)) << last.out;
    if (c.earlier == PhotoCase::Earlier::ReadOnly) {  // so that the folder can go
        std::filesystem::permissions(workspace.resolve(kIdentityPhotoName),
                                     std::filesystem::perms::owner_all);
    }
}

// Whether this system's file move refuses to replace a file that is
// read-only, or open in a stream, as Windows does (POSIX replaces both).
bool moveRefusesTarget(PhotoCase::Earlier earlier) {
    // Named apart: the suite runs in several processes at once.
    const std::string probe = "vorn-move-probe-" + std::to_string(std::random_device{}());
    const auto folder = std::filesystem::temp_directory_path();
    const auto source = folder / (probe + "-source");
    const auto target = folder / (probe + "-target");
    writeFile(source, "new");
    writeFile(target, "old");
    if (earlier == PhotoCase::Earlier::ReadOnly) {
        std::filesystem::permissions(target, std::filesystem::perms::owner_read);
    }
    std::optional<std::ifstream> viewer;
    if (earlier == PhotoCase::Earlier::HeldOpen) viewer.emplace(target);
    const bool moved = platform::moveFile(source.string(), target.string(), true);
    viewer.reset();
    std::filesystem::permissions(target, std::filesystem::perms::owner_all);
    std::filesystem::remove(source);
    std::filesystem::remove(target);
    return !moved;
}

std::vector<PhotoCase> photoCases() {
    std::vector<PhotoCase> cases = {
        PhotoCase{"Written", "photo = write\n", ImgFolder::Present, true, ""},
        PhotoCase{"WrittenWithoutImgFolder", "photo = write\n", ImgFolder::Removed, true, ""},
        PhotoCase{"NoFileAtTheReader", "photo = missing\n", ImgFolder::Present, false,
                  "not moved: the reader gave no bitmap to move"},
        PhotoCase{"NotABitmap", "photo_path = <text file>\n", ImgFolder::Present, false,
                  "not moved: the reader gave no bitmap to move"},
        PhotoCase{"MoveRefused", "photo = write\n", ImgFolder::AFile, false, "there was refused"},
        // The file there is an earlier read's: not this read's photo.
        PhotoCase{"OlderPhotoLeft", "photo = missing\n", ImgFolder::Present, false,
                  "the file there is from an earlier read", true},
        PhotoCase{"NameTakenByAFolder", "photo = write\n", ImgFolder::Present, false,
                  "a folder has the photo's name, so ", false, PhotoCase::Earlier::Folder},
    };
    // Only Windows' own file move refuses these targets.
    const bool readOnlyRefused = moveRefusesTarget(PhotoCase::Earlier::ReadOnly);
    cases.push_back({"EarlierPhotoReadOnly", "photo = write\n", ImgFolder::Present,
                     !readOnlyRefused,
                     readOnlyRefused ? "the photo there is from an earlier read and read-only" : "",
                     true, PhotoCase::Earlier::ReadOnly});
    const bool heldRefused = moveRefusesTarget(PhotoCase::Earlier::HeldOpen);
    cases.push_back({"EarlierPhotoHeldOpen", "photo = write\n", ImgFolder::Present, !heldRefused,
                     heldRefused ? "another program holds the photo there open" : "", true,
                     PhotoCase::Earlier::HeldOpen});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Photos, PhotoTest, ::testing::ValuesIn(photoCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// --- no card, messages and --quiet -----------------------------------------------

TEST_F(HostProgramTest, FailedReadShowsTheReadersMessageWithItsCodeUnlessQuiet) {
    const Json shown = runJson({"read", "--type", "em"}, kExitNoCard);
    EXPECT_EQ(shown["ok"], false);
    EXPECT_EQ(shown["number"], "");
    ASSERT_EQ(shown["messages"].size(), 1u);
    EXPECT_EQ(shown["messages"][0]["code"], 312);
    EXPECT_EQ(shown["messages"][0]["text"], kReadFailedText);
    EXPECT_EQ(shown["messages"][0]["flags"], 0);
    EXPECT_TRUE(contains(last.err, std::string("message 312 [flags 0]: ") + kReadFailedText + "\n"))
        << last.err;

    const Json quiet = runJson({"read", "--type", "em", "--quiet"}, kExitNoCard);
    EXPECT_EQ(quiet["ok"], false);
    expectNoMessages(quiet);
    EXPECT_FALSE(contains(last.err, "message"));
}

TEST_F(HostProgramTest, FailedReadForPeopleSaysNoCard) {
    last = run({"read", "--type", "mifare", "--quiet", "--repeat", "2", "--interval", "5"});
    EXPECT_EQ(last.status, kExitNoCard);
    EXPECT_EQ(last.out, "read Mifare card: no card (2 tries)\n");
}

// --- --repeat and --interval ------------------------------------------------------

constexpr std::uint32_t kInterval = 40;

struct RepeatCase {
    const char* name;
    const char* command;
    int cardArrivesAfterPauses;  // -1: never
    int expectedAttempts;
    int expectedStatus;
};

void PrintTo(const RepeatCase& c, std::ostream* os) { *os << c.name; }

class RepeatTest : public HostProgramTest, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RepeatTest, TriesUntilTheFirstSuccessPausingBetweenTries) {
    const RepeatCase& c = GetParam();
    int intervalPauses = 0;
    atPause(kInterval, [&](int n) {
        intervalPauses = n;
        if (n == c.cardArrivesAfterPauses) useCards(kEmCard);
    });
    std::vector<std::string> args = {c.command, "--repeat", "4", "--interval", "40"};
    if (std::string(c.command) == "read") args.insert(args.end(), {"--type", "em", "--quiet"});
    const Json read = runJson(args, c.expectedStatus);

    EXPECT_EQ(read["attempts"], c.expectedAttempts);
    EXPECT_EQ(intervalPauses, c.expectedAttempts - 1);
    EXPECT_EQ(countLines(workspace.trace(), "VRN_LookupCard(2)"), c.expectedAttempts);
    if (c.expectedStatus == kExitOk) {
        EXPECT_EQ(read["number"], kEmNumber);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Polling, RepeatTest,
    ::testing::Values(RepeatCase{"ReadFindsCardOnSecondTry", "read", 1, 2, kExitOk},
                      RepeatCase{"ReadGivesUp", "read", -1, 4, kExitNoCard},
                      RepeatCase{"PollFindsCardOnThirdTry", "poll", 2, 3, kExitOk},
                      RepeatCase{"PollGivesUp", "poll", -1, 4, kExitNoCard}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostProgramTest, LongPauseIsSleptInSlicesSoAnInterruptEndsItSoon) {
    std::vector<std::uint32_t> pauses;
    platform::setSleepHandler([&](std::uint32_t ms) {
        if (ms != 0) pauses.push_back(ms);  // the reader's own pauses are 0 here
    });
    runJson({"poll", "--repeat", "2", "--interval", "250"}, kExitNoCard);
    EXPECT_EQ(pauses, (std::vector<std::uint32_t>{100, 100, 50}));
}

// What a terminal shows of the text: each line as it stands after its last
// carriage return.
std::vector<std::string> terminalLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line.substr(line.find_last_of('\r') + 1));
    }
    return lines;
}

struct ProgressCase {
    const char* name;
    std::vector<std::string> args;
    const char* lastProgress;
    const char* result;
};

TEST_F(HostProgramTest, RepeatShowsItsProgressOnATerminalAndErasesItBeforeEachLine) {
    const ProgressCase cases[] = {
        {"poll",
         {"poll", "--repeat", "3", "--interval", "5"},
         "\rtry 3 of 3",
         "poll: no card (3 tries)"},
        {"read with a message after each try",
         {"read", "--type", "em", "--repeat", "2", "--interval", "5"},
         "\rtry 2 of 2",
         "read EM card: no card (2 tries)"},
    };
    for (const ProgressCase& c : cases) {
        // Standard output and error on one terminal.
        std::ostringstream terminal;
        EXPECT_EQ(runAsNewProcess(c.args, vorn_host::Streams{terminal, terminal, true}),
                  kExitNoCard);
        EXPECT_TRUE(contains(terminal.str(), c.lastProgress)) << c.name << ":\n" << terminal.str();
        const std::vector<std::string> shown = terminalLines(terminal.str());
        for (const std::string& line : shown) {
            EXPECT_FALSE(contains(line, "try ")) << c.name << ": " << line;
        }
        EXPECT_EQ(shown.back(), c.result) << c.name;

        last = run(c.args, false);
        EXPECT_FALSE(contains(last.err, "try")) << c.name << ": " << last.err;
    }
}

// --- poll -------------------------------------------------------------------

struct PollCase {
    const char* name;
    std::string cards;
    std::string number;
    int events;
    std::string photo;
};

void PrintTo(const PollCase& c, std::ostream* os) { *os << c.name; }

class PollTest : public HostProgramTest, public ::testing::WithParamInterface<PollCase> {};

TEST_P(PollTest, GivesTheNumberOfTheCardOnTheReader) {
    const PollCase& c = GetParam();
    useCards(c.cards);
    const Json poll = runJson({"poll"}, kExitOk);
    EXPECT_EQ(poll["command"], "poll");
    EXPECT_EQ(poll["ok"], true);
    EXPECT_EQ(poll["number"], c.number);
    EXPECT_EQ(poll["events"], c.events);
    EXPECT_EQ(poll["photo"], c.photo);
    EXPECT_EQ(poll["photo_exists"], !c.photo.empty());
    EXPECT_FALSE(poll.contains("fields"));
}

INSTANTIATE_TEST_SUITE_P(
    Cards, PollTest,
    ::testing::Values(PollCase{"EmFirst", kEmCard + kMifareCard + kIdentityCard, kEmNumber, 0, ""},
                      PollCase{"Mifare", kMifareCard, kMifareNumber, 0, ""},
                      PollCase{"Identity", kIdentityCard, kIdentityNumber, 1, kPhotoShown}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostProgramTest, PollWithoutCardFailsWithoutMessage) {
    const Json poll = runJson({"poll"}, kExitNoCard);
    EXPECT_EQ(poll["ok"], false);
    expectNoMessages(poll);
}

}  // namespace
}  // namespace vorn_test

// vorn-host's commands end to end: read, poll, write, beep, info, the host
// around the reader, message codes and usage errors.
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

const std::string kIdentityCard = kIdentityScenario;
// The expected values in the reader's field order; index 4 is the identity number, which is also
// what the program reports as the card's number.
const std::vector<std::string> kIdentityFields = identityFieldsUtf8();
// The photo name as the program prints it: in this platform's form.
const std::string kPhotoShown = platform::nativePath(kIdentityPhotoName);

// A JSON null also counts as empty, so the array check comes first: without it a null member would
// pass as "no messages". The assertion leaves just this helper, and the calling test goes on.
void expectNoMessages(const Json& object) {
    ASSERT_TRUE(object["messages"].is_array());
    EXPECT_TRUE(object["messages"].empty());
}

// --- read -------------------------------------------------------------------

struct ReadCase {
    // Becomes the end of the test's name, so it may hold no spaces or punctuation.
    const char* name;
    // The word given to --type. Each card kind appears twice in the table, by name and by number,
    // and both spellings must lead to the same typeNumber.
    const char* type;
    int typeNumber;
    std::string number;
    // Whether an identity card answers, which decides if the text fields, a photo and an event are
    // expected beside the number.
    bool identity;
};

// GoogleTest finds this by argument type and shows the case's name in its output; without it the
// struct would be printed as raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class ReadTest : public HostProgramTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadTest, ReadsTheAskedCardAmongAllThree) {
    const ReadCase& c = GetParam();
    // All three cards lie on the reader at once, so the right number can come only from the type
    // that was asked for, not from whichever card happens to be there.
    useCards(kEmCard + kMifareCard + kIdentityCard);
    const Json read = runJson({"read", "--type", c.type}, kExitOk);

    EXPECT_EQ(read["command"], "read");
    EXPECT_EQ(read["type"], c.typeNumber);
    EXPECT_EQ(read["ok"], true);
    EXPECT_EQ(read["attempts"], 1);
    EXPECT_EQ(read["number"], c.number);
    const std::vector<std::string> fields = read["fields"];
    // An assertion rather than an expectation, because the lines below index into the vector and a
    // shorter one would be read past its end.
    ASSERT_EQ(fields.size(), 13u);
    // The number sits at index 4 for number cards as well, so the same check serves both kinds;
    // what differs is whether the other fields are filled.
    EXPECT_EQ(fields[4], c.number);
    if (c.identity) {
        EXPECT_EQ(fields, kIdentityFields);
        EXPECT_EQ(read["answered_by"], "identity card");
        EXPECT_EQ(read["photo"], kPhotoShown);
        EXPECT_EQ(read["photo_exists"], true);
        EXPECT_EQ(read["photo_problem"], "");
        EXPECT_EQ(read["events"], 1);
    } else {
        // Field 0 is the holder's name on an identity card; a number card has none, and leaves it
        // empty instead of shortening the list of 13.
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
    // Each part except the last ends in a newline, so a value with something after it does not
    // match. The event part stops after the first two of its 13 fields on purpose. The order of
    // the lines is not checked.
    for (const std::string& line : std::vector<std::string>{
             "card number: 11010519491231002X\n", "name: 张三\n", "sex: 男\n", "nation: 汉\n",
             "birth: 19491231\n", "identity number: 11010519491231002X\n",
             "address: 北京市东城区景山前街4号\n", "authority: 北京市公安局东城分局\n",
             "validity start: 20100101\n", "validity end: 20300101\n",
             "photo: " + kPhotoShown + " (exists)\n", "event 1002: 13 fields: 张三, 男"}) {
        EXPECT_TRUE(contains(last.out, line)) << line << "\nin:\n" << last.out;
    }
    EXPECT_FALSE(contains(last.out, "note:")) << last.out;
    // A bitmap file begins with the letters BM, so this shows that a picture really arrived under
    // the root folder and not just that its name was printed.
    EXPECT_EQ(readFile(workspace.resolve(kIdentityPhotoName)).substr(0, 2), "BM");
}

TEST_F(HostProgramTest, NumberCardReadForPeopleShowsOnlyTheNumber) {
    useCards(kEmCard);
    last = run({"read", "--type", "em"});
    EXPECT_EQ(last.status, kExitOk);
    // The whole output is compared, so a stray empty label such as "name:" for a number card would
    // fail here.
    EXPECT_EQ(last.out, std::string("read EM card: card read\ncard number: ") + kEmNumber + "\n");
}

// The reader answers a read for a number card with an identity card when no
// number card lies on it; the program says so instead of passing it off as
// the card asked for.
TEST_F(HostProgramTest, NumberCardReadAnsweredByAnIdentityCardSaysSo) {
    useCards(kIdentityCard);
    // The JSON form names the kind that answered in a member of its own, while the text form below
    // needs a note; a caller that looks only at the number could not tell the two kinds apart.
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

// State of the img folder before the read. Removed means that the read has to create it; AFile
// puts a plain file under its name, so that no folder can be made and the move must fail.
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
    // The scenario is still the constructor's, with a port and no card, so initialisation succeeds
    // and the read itself fails. That is why the status is 1 and not 2.
    const Json shown = runJson({"read", "--type", "em"}, kExitNoCard);
    EXPECT_EQ(shown["ok"], false);
    EXPECT_EQ(shown["number"], "");
    // Guards the index 0 used below, and shows that one failed try gives one message.
    ASSERT_EQ(shown["messages"].size(), 1u);
    EXPECT_EQ(shown["messages"][0]["code"], 312);
    EXPECT_EQ(shown["messages"][0]["text"], kReadFailedText);
    EXPECT_EQ(shown["messages"][0]["flags"], 0);
    // runJson() keeps the raw result in last, so the same run can be checked on standard error:
    // the message appears there as a text line even when --json is given.
    EXPECT_TRUE(contains(last.err, std::string("message 312 [flags 0]: ") + kReadFailedText + "\n"))
        << last.err;

    // --quiet silences the message in both places, the JSON array and standard error, but leaves
    // the failure itself visible in the status and in "ok".
    const Json quiet = runJson({"read", "--type", "em", "--quiet"}, kExitNoCard);
    EXPECT_EQ(quiet["ok"], false);
    expectNoMessages(quiet);
    EXPECT_FALSE(contains(last.err, "message"));
}

TEST_F(HostProgramTest, FailedReadForPeopleSaysNoCard) {
    // --quiet keeps the reader's message out of the way and the short interval goes to the sleep
    // recorder, so the outcome line, with its number of tries, is all that standard output holds.
    last = run({"read", "--type", "mifare", "--quiet", "--repeat", "2", "--interval", "5"});
    EXPECT_EQ(last.status, kExitNoCard);
    EXPECT_EQ(last.out, "read Mifare card: no card (2 tries)\n");
}

// --- --repeat and --interval ------------------------------------------------------

constexpr std::uint32_t kInterval = 40;

struct RepeatCase {
    const char* name;
    const char* command;
    // The card is laid on the reader during this pause. Pause n follows try n, so the card is
    // found on try n + 1: 1 gives two attempts, 2 gives three.
    int cardArrivesAfterPauses;  // -1: never
    int expectedAttempts;
    int expectedStatus;
};

void PrintTo(const RepeatCase& c, std::ostream* os) { *os << c.name; }

class RepeatTest : public HostProgramTest, public ::testing::WithParamInterface<RepeatCase> {};

// Changes the scenario in the middle of a run, from inside the sleep handler. This works because
// the program runs in this process and the reader takes up the new scenario while the program is
// still running.
TEST_P(RepeatTest, TriesUntilTheFirstSuccessPausingBetweenTries) {
    const RepeatCase& c = GetParam();
    int intervalPauses = 0;
    // Only pauses of exactly 40 ms are counted, so the reader's own pauses of other lengths do not
    // disturb the numbering. The value must match the text "40" below and stay within one slice of
    // 100 ms, or a single interval would arrive as several pauses.
    atPause(kInterval, [&](int n) {
        intervalPauses = n;
        if (n == c.cardArrivesAfterPauses) useCards(kEmCard);
    });
    std::vector<std::string> args = {c.command, "--repeat", "4", "--interval", "40"};
    // read cannot do without --type, while poll refuses both --type and --quiet as usage errors,
    // so the options are added for read alone.
    if (std::string(c.command) == "read") args.insert(args.end(), {"--type", "em", "--quiet"});
    const Json read = runJson(args, c.expectedStatus);

    EXPECT_EQ(read["attempts"], c.expectedAttempts);
    // There is no pause after the last try, whether it succeeded or gave up: four tries have three
    // pauses between them.
    EXPECT_EQ(intervalPauses, c.expectedAttempts - 1);
    // Counts the calls that reached the reader, so the attempts figure is checked against
    // something the program did not count itself. One try makes one such call, for read as for
    // poll.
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
    // Two tries have one pause between them, and 250 ms is slept as 100 + 100 + 50. An interrupt
    // is therefore noticed after 100 ms at the latest, however long the interval is.
    EXPECT_EQ(pauses, (std::vector<std::uint32_t>{100, 100, 50}));
}

// What a terminal shows of the text: each line as it stands after its last
// carriage return.
std::vector<std::string> terminalLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Without a carriage return the search gives npos, and npos + 1 wraps round to 0, so the
        // line is kept whole.
        lines.push_back(line.substr(line.find_last_of('\r') + 1));
    }
    return lines;
}

struct ProgressCase {
    const char* name;
    std::vector<std::string> args;
    // The progress text of the final try, with its carriage return. It is looked for in the raw
    // stream, where erased text can still be found.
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
    // A number card is returned directly and gives 0 events; an identity card also announces
    // itself with one.
    int events;
    // The photo name as shown; where it is empty the test also expects photo_exists to be false.
    std::string photo;
};

void PrintTo(const PollCase& c, std::ostream* os) { *os << c.name; }

class PollTest : public HostProgramTest, public ::testing::WithParamInterface<PollCase> {};

// poll takes no type, so with all three cards on the reader one has to win: the EmFirst case
// expects the EM card. The object has no "fields" member, which sets it apart from the one read
// gives.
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

// The same empty reader makes read show message 312. Here the messages array must be present and
// empty, though --quiet was not given.
TEST_F(HostProgramTest, PollWithoutCardFailsWithoutMessage) {
    const Json poll = runJson({"poll"}, kExitNoCard);
    EXPECT_EQ(poll["ok"], false);
    expectNoMessages(poll);
}

// --- write ------------------------------------------------------------------

struct WriteCase {
    const char* name;
    // Hex digits as typed: up to 16 bytes, in either case. ABCDEF is three bytes, shown back in
    // lower case and followed by 13 zero bytes.
    std::string data;
    std::string scenario;
    std::string written;  // the 16 bytes as the reader traced them
    int expectedStatus;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class WriteTest : public HostProgramTest, public ::testing::WithParamInterface<WriteCase> {};

// The reader takes whole blocks, so short data is filled up with zeros before it is sent: 0102
// becomes two bytes and 14 zero bytes, 32 digits in all. The reported data is this filled block
// and not what was typed.
TEST_P(WriteTest, WritesOneWholeBlock) {
    const WriteCase& c = GetParam();
    useCards(kMifareCard + c.scenario);
    const Json write = runJson({"write", "5", c.data}, c.expectedStatus);
    const bool ok = c.expectedStatus == kExitOk;
    EXPECT_EQ(write["command"], "write");
    EXPECT_EQ(write["ok"], ok);
    EXPECT_EQ(write["block"], 5);
    EXPECT_EQ(write["data"], c.written);
    // The reader's refusal is a 0 in the scenario, but the program reports -1 and ends with status
    // 1, the status it also uses for a missing card.
    EXPECT_EQ(write["result"], ok ? 0 : -1);
    // The prefix ends before the traced result, so the same check fits accepted and refused
    // writes. A count of 1 also shows that a refused write is not tried again.
    EXPECT_EQ(countLines(workspace.trace(), "VRN_WriteMefire(5," + c.written + ") = "), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, WriteTest,
    ::testing::Values(
        WriteCase{"FullBlock", "00112233445566778899aabbccddeeff", "",
                  "00112233445566778899aabbccddeeff", kExitOk},
        WriteCase{"ShortDataIsZeroFilled", "0102", "", "01020000000000000000000000000000", kExitOk},
        WriteCase{"UpperCaseHex", "ABCDEF", "", "abcdef00000000000000000000000000", kExitOk},
        WriteCase{"RefusedByTheReader", "ff", "write_result = 0\n",
                  "ff000000000000000000000000000000", kExitNoCard}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostProgramTest, WriteForPeopleSaysWhetherTheBlockWasWritten) {
    // The scenario still has no card on it. The simulated write succeeds all the same, as no
    // write_result line refuses it, so the test can look at the wording alone.
    last = run({"write", "7", "0a"});
    EXPECT_EQ(last.status, kExitOk);
    EXPECT_TRUE(contains(last.out, "write block 7: written (result 0)\n")) << last.out;
}

// --- beep and info -------------------------------------------------------------

TEST_F(HostProgramTest, BeepReachesTheReader) {
    const Json beep = runJson({"beep", "300"}, kExitOk);
    EXPECT_EQ(beep["ok"], true);
    EXPECT_EQ(beep["length"], 300);
    // The length is given to the reader in hundreds: 300 arrives as 3, and 500 below as 5. The
    // traced 1 is the reader's own success value, which the program shows as result 0.
    EXPECT_EQ(countLines(workspace.trace(), "VRN_Beep2(3) = 1"), 1);

    last = run({"beep", "500"});
    EXPECT_EQ(last.status, kExitOk);
    EXPECT_EQ(last.out, "beep 500: done (result 0)\n");
    EXPECT_EQ(countLines(workspace.trace(), "VRN_Beep2(5) = 1"), 1);
}

TEST_F(HostProgramTest, InfoShowsTypeCardNamesAndFunctions) {
    const Json info = runJson({"info"}, kExitOk);
    EXPECT_EQ(info["reader_type"], 4);
    EXPECT_EQ(info["name"], "VORN三合一");
    EXPECT_EQ(info["device_folder"], "VORN");
    EXPECT_EQ(info["port"], 1001);
    const Json& cards = info["card_types"];
    // Stops before the loop below, which indexes by the expected list and would ask for entries
    // that a shorter array does not have.
    ASSERT_EQ(cards.size(), 3u);
    const std::vector<std::pair<int, std::string>> expected = {
        {1, "二代身份证"}, {7, "Mifare卡"}, {8, "EM卡"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(cards[i]["type"], expected[i].first);
        EXPECT_EQ(cards[i]["name"], expected[i].second);
    }
    EXPECT_EQ(info["functions"], Json::array({0, 3, 4, 5}));

    last = run({"info"});
    // The JSON gives the function numbers alone; the text form also puts words to them, as the
    // third check here shows for function 3.
    EXPECT_TRUE(contains(last.out, "name: VORN三合一\n")) << last.out;
    EXPECT_TRUE(contains(last.out, "  1: 二代身份证\n")) << last.out;
    EXPECT_TRUE(contains(last.out, "  3: read identity card\n")) << last.out;
}

// The file a site mails to support: text in UTF-8 with its byte-order mark,
// so that Windows' editors and "type" read it as UTF-8; JSON without one.
TEST_F(HostProgramTest, OutputFileHoldsTextWithAByteOrderMarkAndJsonWithout) {
    const auto file = workspace.root() / "info.txt";
    // The option takes a path in the system's encoding, as a command line would deliver it, so the
    // workspace path is converted first.
    last = run({"--output", systemPath(file), "info"});
    EXPECT_EQ(last.status, kExitOk) << last.err;
    // The file takes the place of standard output; nothing may appear in both.
    EXPECT_EQ(last.out, "");
    const std::string text = readFile(file);
    EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    // The leading newline asks that the name begin a line of its own, so it cannot match in the
    // middle of another line or straight after the byte-order mark.
    EXPECT_TRUE(contains(text, "\nname: VORN三合一\n")) << text;

    last = run({"--json", "--output", systemPath(file), "info"});
    EXPECT_EQ(last.status, kExitOk) << last.err;
    // The second run reuses the file. Parsing its whole content shows that it was replaced and not
    // appended to, because text around the object would make parse() throw.
    const Json info = Json::parse(readFile(file));
    EXPECT_EQ(info["name"], "VORN三合一");

    // The runs above left their reader calls in the trace; without this the last check could not
    // show that the refused run made none.
    workspace.clearTrace();
    last = run({"--output", systemPath(workspace.root() / "no-such-folder" / "x.txt"), "info"});
    EXPECT_EQ(last.status, kExitInitFailed);
    EXPECT_TRUE(contains(last.err, "cannot write ")) << last.err;
    EXPECT_TRUE(workspace.trace().empty()) << "nothing is run when the output cannot be written";
}

// --- ports ---------------------------------------------------------------------

// The reader's search order: every USB port, then every COM port.
std::vector<int> searchOrder() {
    std::vector<int> ports;
    for (int p = 1001; p <= 1016; ++p) ports.push_back(p);
    for (int p = 1; p <= 16; ++p) ports.push_back(p);
    return ports;
}

TEST_F(HostProgramTest, PortsAsksEveryPortAtTheConfiguredBaudAndClosesEachThatAnswers) {
    // Two ports lead to a reader, one USB and one COM, so the scan must go on after the first
    // answer instead of stopping there as an ordinary initialisation may.
    workspace.writeScenario("port = 1003\nsecond_port = 5\n");
    // ComBaud must be used for the scan, while ComPort=7 must neither narrow the list nor change
    // its order.
    workspace.writeConfig("[Config]\nComBaud=9600\nComPort=7\n");
    const Json scan = runJson({"ports"}, kExitOk);
    EXPECT_EQ(scan["command"], "ports");
    EXPECT_EQ(scan["ok"], true);
    EXPECT_EQ(scan["baud"], 9600);
    // The answers come in the order of the search, not by number, so 1003 stands before 5.
    EXPECT_EQ(scan["answered"], Json::array({1003, 5}));
    std::vector<int> asked;
    for (const Json& port : scan["ports"]) {
        asked.push_back(port["port"]);
        EXPECT_EQ(port["answered"], port["port"] == 1003 || port["port"] == 5) << port.dump();
    }
    EXPECT_EQ(asked, searchOrder());
    expectNoMessages(scan);

    // Each answer is closed before the next port is asked: one cable.
    std::vector<std::string> expected;
    // Builds the full list of calls: 32 initialisations, with a close directly after each of the
    // two that succeed, 34 lines in all. Comparing the lists whole also rules out a port asked
    // twice.
    for (int port : searchOrder()) {
        const bool answers = port == 1003 || port == 5;
        expected.push_back("VRN_Init(" + std::to_string(port) +
                           ",9600) = " + (answers ? "1" : "0"));
        if (answers) expected.push_back("VRN_Close(" + std::to_string(port) + ") = 1");
    }
    EXPECT_EQ(workspace.trace(), expected);

    last = run({"ports"});
    EXPECT_EQ(last.status, kExitOk);
    for (const char* line :
         {"USB port 3 (1003): answered, closed again\n", "COM4: no answer\n",
          "COM5: answered, closed again\n", "ports: 2 of 32 answered: USB port 3 (1003), COM5\n"}) {
        EXPECT_TRUE(contains(last.out, line)) << line << "in:\n" << last.out;
    }
}

// A serial reader set to another baud than ComBaud answers only at its own.
TEST_F(HostProgramTest, PortsAsksAtTheBaudGivenOrAtEveryBaudAndSaysWhichAnswered) {
    workspace.writeScenario("port = 5\nbaud = 19200\n");
    const Json wrong = runJson({"ports"}, kExitInitFailed);
    EXPECT_EQ(wrong["answered"], Json::array());
    EXPECT_TRUE(contains(wrong["advice"], "try vorn-host ports --baud all")) << wrong.dump();
    last = run({"ports"});
    EXPECT_TRUE(contains(last.out,
                         "ports: none of 32 ports answered\n-> the reader may be set to "
                         "another baud than 115200: try vorn-host ports --baud all\n"))
        << last.out;
    last = run({"--lang", "zh", "ports"});
    EXPECT_TRUE(contains(last.out, "vorn-host ports --baud all")) << last.out;

    const Json one = runJson({"ports", "--baud", "19200"}, kExitOk);
    EXPECT_EQ(one["bauds"], Json::array({19200}));
    EXPECT_EQ(one["answered"], Json::array({5}));

    const Json all = runJson({"ports", "--baud", "all"}, kExitOk);
    EXPECT_EQ(all["bauds"], Json::array({9600, 19200, 38400, 57600, 115200}));
    EXPECT_EQ(all["ports"].size(), 5 * searchOrder().size());
    EXPECT_EQ(all["answered_at"], Json::parse(R"([{"port":5,"baud":19200}])"));

    last = run({"ports", "--baud", "all"});
    EXPECT_TRUE(contains(last.out, " baud (--baud all)\n")) << last.out;
    EXPECT_TRUE(contains(last.out, "COM5 at 19200 baud: answered, closed again\n")) << last.out;
    EXPECT_TRUE(contains(last.out,
                         "ports: 1 of 160 tries answered (32 ports, each at 5 bauds): COM5 at "
                         "19200 baud\n"))
        << last.out;
    EXPECT_FALSE(all.contains("advice")) << all.dump();

    for (const char* bad : {"fast", "0", "-9600"}) {
        EXPECT_EQ(run({"ports", "--baud", bad}).status, kExitUsage) << bad;
    }
    EXPECT_EQ(run({"info", "--baud", "9600"}).status, kExitUsage);
}

TEST_F(HostProgramTest, PortsWithoutAnAnswerOrWithoutALibraryEndsWithStatus2) {
    // No port with the number 0 is in the search, so all 32 are asked and none answers. The full
    // list is still reported, since it is what the command was run for.
    workspace.writeScenario("port = 0\n");
    const Json none = runJson({"ports"}, kExitInitFailed);
    EXPECT_EQ(none["ok"], false);
    EXPECT_EQ(none["answered"], Json::array());
    EXPECT_EQ(none["ports"].size(), 32u);

    // The second way to fail: with the library gone no port can be asked. The status is the same
    // 2, so "error" has to tell the two apart, and it names the missing file.
    workspace.removeReader();
    const Json missing = runJson({"ports"}, kExitInitFailed);
    EXPECT_EQ(missing["ok"], false);
    EXPECT_TRUE(contains(missing["error"], "ThirdInOne.dll")) << missing.dump();
}

// Standard output that keeps only what was flushed, as a pipe delivers it,
// and notes how many ports the reader had been asked on when each flushed
// line arrived.
class FlushedLines : public std::stringbuf {
  public:
    explicit FlushedLines(DeviceWorkspace& site) : site_(site) {}
    // Filled by sync(). Text that is written but not flushed stays in the buffer and does not get
    // here, which is how a missing flush makes a test fail.
    std::vector<std::pair<std::string, std::size_t>> lines;  // line, ports asked by then

  protected:
    // Runs when the stream is flushed. It relies on flushes that end at a line's end: half a line
    // would be stored as an entry of its own.
    int sync() override {
        std::istringstream text(str());
        // Emptying the buffer gives each line just one entry, with the count from the flush that
        // brought it; otherwise later flushes would list it again.
        str("");
        std::size_t asked = 0;
        // The comparison adds 1 for a call that begins with VRN_Init( and 0 for others, so closing
        // a port does not raise the number.
        for (const std::string& call : site_.trace()) asked += call.rfind("VRN_Init(", 0) == 0;
        for (std::string line; std::getline(text, line);) lines.emplace_back(line, asked);
        return 0;
    }

  private:
    // Held by reference because the trace must be read afresh at each flush; the workspace has to
    // outlive this buffer.
    DeviceWorkspace& site_;
};

// A real reader takes a while per port: each line is flushed once known.
TEST_F(HostProgramTest, PortsAndDoctorShowEachLineAsItIsKnown) {
    workspace.writeScenario("port = 1003\ndelay_ms = 5\n");
    for (const bool json : {false, true}) {
        SCOPED_TRACE(json ? "--json" : "text");
        workspace.clearTrace();
        FlushedLines flushed(workspace);
        std::ostream out(&flushed);
        std::ostringstream err;
        std::vector<std::string> args = {"ports"};
        if (json) args.insert(args.begin(), "--json");
        EXPECT_EQ(runAsNewProcess(args, vorn_host::Streams{out, err, false}), kExitOk);
        const auto first = std::find_if(flushed.lines.begin(), flushed.lines.end(),
                                        [](const auto& l) { return contains(l.first, "1001"); });
        ASSERT_NE(first, flushed.lines.end()) << err.str();
        EXPECT_EQ(first->second, 1u) << first->first;
        // Then one line a port, and the sum.
        EXPECT_EQ(flushed.lines.size(), searchOrder().size() + (json ? 1 : 2));
        EXPECT_EQ(flushed.lines.back().second, searchOrder().size());
        if (json) {
            const Json line = Json::parse(first->first);
            EXPECT_EQ(line, Json({{"command", "ports"},
                                  {"port", 1001},
                                  {"name", "USB port 1 (1001)"},
                                  {"answered", false},
                                  {"baud", 115200}}));
        }
    }

    // doctor: the lines of the site come before the initialisation asks a port.
    FlushedLines flushed(workspace);
    std::ostream out(&flushed);
    std::ostringstream err;
    workspace.writeScenario("port = 1001\n");
    workspace.clearTrace();
    EXPECT_EQ(runAsNewProcess({"--json", "doctor"}, vorn_host::Streams{out, err, false}),
              kExitOk);
    ASSERT_GT(flushed.lines.size(), 2u);
    const Json firstCheck = Json::parse(flushed.lines.front().first);
    EXPECT_EQ(firstCheck["command"], "doctor");
    EXPECT_EQ(firstCheck["check"], "root folder");
    EXPECT_EQ(flushed.lines.front().second, 0u);
    const Json closing = Json::parse(flushed.lines.back().first);
    EXPECT_EQ(closing["checks"].size(), flushed.lines.size() - 1);
}

// --- the host around the reader ----------------------------------------------------

TEST_F(HostProgramTest, RootOptionWorksFromAnotherFolderAndEverythingIsUndone) {
    useCards(kIdentityCard);
    const std::string elsewhere = systemPath(std::filesystem::temp_directory_path());
    // The current directory belongs to the whole process. If the move failed, the run would start
    // from wherever it was before and prove nothing about --root.
    ASSERT_TRUE(platform::changeDirectory(elsewhere));
    // Read back instead of reusing the path above, because the system may spell the same folder
    // differently, for instance when part of the path is a link.
    const std::string before = platform::currentDirectory();

    const Json read =
        runJson({"--root", systemPath(workspace.root()), "read", "--type", "id"}, kExitOk);
    EXPECT_EQ(read["photo_exists"], true);
    EXPECT_TRUE(std::filesystem::exists(workspace.resolve(kIdentityPhotoName)));

    // The program runs inside the test process, so what it leaves behind would reach the next
    // test: the changed directory, a registered reader or a plug-in still loaded.
    EXPECT_EQ(platform::currentDirectory(), before);
    EXPECT_TRUE(CHardwareMgr::Instance()->hardwares().empty());
    EXPECT_FALSE(platform::isLibraryLoaded(LoadedPlugin::modulePath()));
    const std::vector<std::string> trace = workspace.trace();
    ASSERT_FALSE(trace.empty());
    // The port is opened by the first reader call and closed by the last, so no call falls outside
    // the time it was open.
    EXPECT_EQ(trace.front(), "VRN_Init(1001,115200) = 1");
    EXPECT_EQ(trace.back(), "VRN_Close(1001) = 1");
    // The test moved the directory itself, before the run, so restoring it is not the program's
    // task.
    platform::changeDirectory(systemPath(workspace.root()));
}

TEST_F(HostProgramTest, FolderOptionNamesTheDeviceFolder) {
    // Only this second device folder gets a card. The fixture's own VORN reader has none, so the
    // number shows that the option chose the folder.
    DeviceWorkspace other("OTHER");
    other.installReader();
    other.writeScenario("port = 1001\n" + kEmCard);
    const Json read = runJson({"--folder", "OTHER", "read", "--type", "em"}, kExitOk);
    EXPECT_EQ(read["number"], kEmNumber);
}

TEST_F(HostProgramTest, GlobalOptionsMayFollowTheCommand) {
    useCards(kEmCard);
    // runJson() puts --json in front of the arguments, so it cannot be used here; the point is
    // that the option is accepted after the command and its options.
    last = run({"read", "--type", "em", "--json", "--folder", "VORN"});
    EXPECT_EQ(last.status, kExitOk) << last.err;
    EXPECT_EQ(Json::parse(last.out)["number"], kEmNumber);
}

// Translated messages keep their code, and show the escaping of every
// awkward character.
struct LanguageCase {
    const char* name;
    // Added behind the read command. Every case gets the translation table, so what varies is
    // whether these options make the program use it.
    std::vector<std::string> options;
    std::string text;
};

void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

class LanguageTest : public HostProgramTest, public ::testing::WithParamInterface<LanguageCase> {};

// A quote, a backslash, a tab and a control character, each of which JSON escapes in a different
// way. The space after \x01 is needed: the "e" of "end" is a hex digit and would be taken into the
// escape.
const std::string kTranslatedText = "Read \"failed\" \\ at\tport \x01 end";

TEST_P(LanguageTest, MessagesFollowLanguageAndTranslationOptions) {
    const LanguageCase& c = GetParam();
    const auto table = workspace.root() / "translations.ini";
    // The section carries the device folder's name, and the key is the message code, so this table
    // translates message 312 and no other.
    writeFile(table, "[.\\hardware_VORN]\n312=" + kTranslatedText + "\n");
    std::vector<std::string> args = {"--translations", systemPath(table), "read", "--type", "em"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Json read = runJson(args, kExitNoCard);
    ASSERT_EQ(read["messages"].size(), 1u);
    EXPECT_EQ(read["messages"][0]["text"], c.text);
    EXPECT_EQ(read["messages"][0]["code"], 312);
    // Parsing undoes the escapes, so the raw output is searched for them. The second condition
    // lets the untranslated case through, whose text has none of these characters.
    EXPECT_TRUE(contains(last.out, "\\\"failed\\\" \\\\ at\\tport \\u0001 end") ||
                c.text == kReadFailedText)
        << last.out;
}

INSTANTIATE_TEST_SUITE_P(
    Options, LanguageTest,
    ::testing::Values(LanguageCase{"SimplifiedChinese", {}, kReadFailedText},
                      LanguageCase{"OtherLanguage", {"--language", "1033"}, kTranslatedText},
                      LanguageCase{"TranslateSwitch", {"--translate"}, kTranslatedText}),
    [](const auto& info) { return std::string(info.param.name); });

// A translation that gives two messages one text leaves the host unable to
// tell them apart by the text alone; the flags word still does.
TEST_F(HostProgramTest, MessageCodeComesFromTextAndFlagsTogether) {
    useCards("");
    // 9999 is not among the ports the reader searches, so none answers. This failure carries flags
    // 0, while message 43, a library that cannot be loaded, carries 64; that is how 130 is found
    // although both now have the same text.
    workspace.writeScenario("port = 9999\n");
    const auto table = workspace.root() / "same.ini";
    writeFile(table, "[.\\hardware_VORN]\n43=Reader trouble\n130=Reader trouble\n");
    const Json failed =
        runJson({"--translations", systemPath(table), "--translate", "info"}, kExitInitFailed);
    ASSERT_EQ(failed["messages"].size(), 1u);
    EXPECT_EQ(failed["messages"][0]["code"], 130);
    EXPECT_TRUE(contains(last.err, "message 130 [flags 0]: Reader trouble\n")) << last.err;
}

// --- initialisation failures ----------------------------------------------------------

struct InitFailureCase {
    const char* name;
    std::string scenario;
    bool removeReader;
    // Put before the command. The marker <folder> becomes the path of a real folder, which is
    // known only once the workspace exists.
    std::vector<std::string> options;
    // 0 stands for failures found before the plug-in is asked, such as a missing root folder or
    // translation table; they have an error text but no message box.
    int code;  // the message box expected; 0: none
    std::string message;
    int flags;
    // Looked for inside the error, since the full text can hold a path that differs from run to
    // run.
    std::string error;  // a part of the error
};

void PrintTo(const InitFailureCase& c, std::ostream* os) { *os << c.name; }

class InitFailureTest : public HostProgramTest,
                        public ::testing::WithParamInterface<InitFailureCase> {};

// Checks that a failed start is reported under the name of the command that was asked for, with
// the same error text in the JSON and on standard error, and that the card is not looked up
// afterwards.
TEST_P(InitFailureTest, ReportsTheFailureAndRunsNoCommand) {
    const InitFailureCase& c = GetParam();
    workspace.writeScenario(c.scenario);
    if (c.removeReader) workspace.removeReader();
    const auto folder = workspace.root() / "a-folder";
    std::filesystem::create_directories(folder);
    std::vector<std::string> args;
    for (const std::string& option : c.options) {
        // Comparing with the marker lets the table stay plain text; other options pass through
        // unchanged.
        args.push_back(option == "<folder>" ? systemPath(folder) : option);
    }
    args.insert(args.end(), {"read", "--type", "em"});
    const Json failed = runJson(args, kExitInitFailed);

    EXPECT_EQ(failed["command"], "read");
    EXPECT_EQ(failed["ok"], false);
    const std::string error = failed["error"];
    EXPECT_TRUE(contains(error, c.error)) << error;
    EXPECT_TRUE(contains(last.err, "vorn-host: " + error + "\n")) << last.err;
    const Json& messages = failed["messages"];
    if (c.code == 0) {
        EXPECT_TRUE(messages.empty());
    } else {
        // One message for the whole failure: although 32 ports stay silent in NoReaderOnAnyPort,
        // the user sees a single box.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0]["code"], c.code);
        EXPECT_EQ(messages[0]["text"], c.message);
        EXPECT_EQ(messages[0]["flags"], c.flags);
        EXPECT_TRUE(contains(last.err, "message " + std::to_string(c.code) + " [flags " +
                                           std::to_string(c.flags) + "]: " + c.message))
            << last.err;
    }
    EXPECT_EQ(countLines(workspace.trace(), "VRN_LookupCard"), 0);
    // A reader whose initialisation failed must not stay registered, or the next run in this
    // process would meet it.
    EXPECT_TRUE(CHardwareMgr::Instance()->hardwares().empty());
}

// A Chinese site reads the box's line and what failed in Chinese.
TEST_F(HostProgramTest, AFailedInitialisationIsToldInTheSitesLanguage) {
    workspace.removeReader();
    last = run({"--lang", "zh", "read", "--type", "id"});
    EXPECT_EQ(last.status, kExitInitFailed);
    EXPECT_TRUE(
        contains(last.err, std::string("消息 43 [标志 64]：") + kLoadLibraryFailedText + "\n"))
        << last.err;
    EXPECT_TRUE(contains(last.err,
                         "中的读卡器无法启动：无法加载 ThirdInOne.dll，或它缺少入口函数（消息 "
                         "43）；vorn-host doctor 会说明原因\n"))
        << last.err;
    EXPECT_FALSE(contains(last.err, "message")) << last.err;
}

const std::string kDeviceFolderShown = platform::nativePath(
    "\\hardware\\VORN could not be brought up: ThirdInOne.dll could not be "
    "loaded or lacks an entry (message 43); vorn-host doctor tells why");

INSTANTIATE_TEST_SUITE_P(
    Causes, InitFailureTest,
    ::testing::Values(InitFailureCase{"NoReaderOnAnyPort",
                                      "port = 9999\n" + kEmCard,
                                      false,
                                      {},
                                      130,
                                      kOpenPortFailedText,
                                      0,
                                      "could not be brought up: it answered on no port (message "
                                      "130); vorn-host doctor tells why"},
                      InitFailureCase{"ReaderLibraryMissing",
                                      kEmCard,
                                      true,
                                      {},
                                      43,
                                      kLoadLibraryFailedText,
                                      64,
                                      kDeviceFolderShown},
                      InitFailureCase{
                          "OtherDeviceFolder",
                          kEmCard,
                          false,
                          {"--folder", "NONE"},
                          43,
                          kLoadLibraryFailedText,
                          64,
                          platform::nativePath("\\hardware\\NONE could not be brought up")},
                      InitFailureCase{"RootMissing",
                                      kEmCard,
                                      false,
                                      {"--root", "no-such-folder"},
                                      0,
                                      "",
                                      0,
                                      "cannot enter root folder no-such-folder"},
                      InitFailureCase{"TranslationTableMissing",
                                      kEmCard,
                                      false,
                                      {"--translations", "no-such-table.ini"},
                                      0,
                                      "",
                                      0,
                                      "no-such-table.ini cannot be opened"},
                      InitFailureCase{"TranslationTableIsAFolder",
                                      kEmCard,
                                      false,
                                      {"--translations", "<folder>"},
                                      0,
                                      "",
                                      0,
                                      "is a folder, not a file"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- usage errors -------------------------------------------------------------

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    // The start of the message that follows "vorn-host: ". Some cases give the option's name
    // alone, which accepts any wording after it.
    std::string reason;
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

class UsageTest : public HostProgramTest, public ::testing::WithParamInterface<UsageCase> {};

// A card is on the reader and the trace must still be empty: arguments are checked in full before
// anything is opened. Standard output stays empty too, even when --json is among the arguments.
TEST_P(UsageTest, RefusesBeforeTouchingTheReader) {
    const UsageCase& c = GetParam();
    useCards(kEmCard);
    last = run(c.args);
    EXPECT_EQ(last.status, kExitUsage);
    EXPECT_EQ(last.out, "");
    EXPECT_TRUE(contains(last.err, "vorn-host: " + c.reason)) << last.err;
    EXPECT_TRUE(contains(last.err, "--help")) << last.err;
    EXPECT_TRUE(workspace.trace().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Mistakes, UsageTest,
    ::testing::Values(
        UsageCase{"NoCommand", {"--json"}, "no command"},
        UsageCase{"UnknownCommand", {"scan"}, "unknown command 'scan'"},
        UsageCase{"UnknownOption", {"--verbose", "info"}, "unknown option '--verbose'"},
        UsageCase{"ReadWithoutType", {"read"}, "--type is required"},
        UsageCase{"BadType", {"read", "--type", "cpu"}, "--type: bad card type 'cpu'"},
        UsageCase{"TypeWithoutValue", {"read", "--type"}, "--type"},
        UsageCase{
            "ReadWithExtraWord", {"read", "--type", "em", "now"}, "'now' does not apply to read"},
        UsageCase{"ZeroRepeat", {"poll", "--repeat", "0"}, "--repeat"},
        UsageCase{"SwitchWithValue", {"--json=yes", "info"}, "--json is a switch"},
        UsageCase{"WriteWithoutData", {"write", "5"}, "data is required"},
        UsageCase{"WriteOddHex", {"write", "5", "012"}, "data: bad data '012'"},
        UsageCase{"WriteNotHex", {"write", "5", "zz"}, "data: bad data 'zz'"},
        UsageCase{"WriteMoreThanABlock",
                  {"write", "5", "00112233445566778899aabbccddeeff00"},
                  "data: bad data"},
        UsageCase{"WriteBadBlock",
                  {"write", "256", "00"},
                  "block: '256' is not a whole number from 0 to 255"},
        UsageCase{"BeepWithoutLength", {"beep"}, "length is required"},
        UsageCase{"BeepBadLength", {"beep", "loud"}, "length"},
        // Options that belong to another command.
        UsageCase{"TypeForInfo", {"info", "--type", "em"}, "'--type em' does not apply to info"},
        UsageCase{"TypeForPoll", {"poll", "--type", "em"}, "'--type em' does not apply to poll"},
        UsageCase{
            "RepeatForBeep", {"beep", "3", "--repeat", "2"}, "'--repeat 2' does not apply to beep"},
        UsageCase{"QuietForPoll", {"poll", "--quiet"}, "'--quiet' does not apply to poll"},
        UsageCase{"WatchForDoctor", {"doctor", "--watch"}, "'--watch' does not apply to doctor"},
        UsageCase{"IntervalForWrite",
                  {"write", "5", "00", "--interval", "5"},
                  "'--interval 5' does not apply to write"},
        UsageCase{"CommandOptionBeforeTheCommand",
                  {"--type", "em", "read"},
                  "'--type' belongs after the command: vorn-host read --type ..."},
        UsageCase{"WatchWithRepeat",
                  {"poll", "--watch", "--repeat", "3"},
                  "--repeat cannot be given with --watch"}),
    [](const auto& info) { return std::string(info.param.name); });

// The parser's refusals in the chosen language, each naming the argument and
// the help to read, with --lang before the mistake or after it.
struct UsageTextCase {
    const char* name;
    std::vector<std::string> args;
    // Compared exactly, unlike the parts in UsageCase, so a change of wording, punctuation or line
    // breaks shows here.
    std::string english;  // the whole of standard error
    std::string chinese;
    // Whether --lang may also follow: after an option that lacks its value,
    // it would be taken as the value.
    bool langAfter = true;
};

void PrintTo(const UsageTextCase& c, std::ostream* os) { *os << c.name; }

class UsageTextTest : public HostProgramTest,
                      public ::testing::WithParamInterface<UsageTextCase> {};

// The command comes with a trailing space, or empty when none was recognised: "read " gives
// 'vorn-host read --help' and "" gives 'vorn-host --help'.
std::string usageText(const std::string& reason, const std::string& command) {
    return "vorn-host: " + reason + "\nRun 'vorn-host " + command + "--help' for usage.\n";
}
std::string usageTextZh(const std::string& reason, const std::string& command) {
    return "vorn-host: " + reason + "\n运行“vorn-host " + command + "--help”查看用法。\n";
}

TEST_P(UsageTextTest, SaysTheMistakeInTheChosenLanguage) {
    const UsageTextCase& c = GetParam();
    useCards(kEmCard);
    // Runs each mistake up to four times, in two languages and with --lang in front or behind. The
    // language must be known even when the mistake stands before it. The first pair spells out its
    // type so that the second can be given in bare braces.
    for (const auto& [language, text] :
         {std::pair<std::string, std::string>{"en", c.english}, {"zh", c.chinese}}) {
        std::vector<std::string> before = {"--lang", language};
        before.insert(before.end(), c.args.begin(), c.args.end());
        std::vector<std::string> after = c.args;
        after.insert(after.end(), {"--lang", language});
        for (const std::vector<std::string>& args : {before, after}) {
            // For {"read", "--type"} the later form would be read --type --lang en, where --lang
            // counts as the card type and a different mistake is reported.
            if (!c.langAfter && args == after) continue;
            last = run(args);
            EXPECT_EQ(last.status, kExitUsage) << language;
            EXPECT_EQ(last.out, "");
            EXPECT_EQ(last.err, text) << language;
        }
    }
    EXPECT_TRUE(workspace.trace().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Mistakes, UsageTextTest,
    ::testing::Values(
        UsageTextCase{"Missing",
                      {"read"},
                      usageText("--type is required", "read "),
                      usageTextZh("必须给出 --type", "read ")},
        UsageTextCase{"NoValue",
                      {"read", "--type"},
                      usageText("--type needs a value", "read "),
                      usageTextZh("--type 需要一个值", "read "),
                      false},
        UsageTextCase{"OutOfRange",
                      {"poll", "--repeat", "0"},
                      usageText("--repeat: '0' is not a whole number of 1 or more", "poll "),
                      usageTextZh("--repeat：“0”不是大于等于 1 的整数", "poll ")},
        UsageTextCase{"NotANumber",
                      {"write", "x", "00"},
                      usageText("block: 'x' is not a whole number from 0 to 255", "write "),
                      usageTextZh("block：“x”不是 0 到 255 之间的整数", "write ")},
        UsageTextCase{"SwitchWithValue",
                      {"info", "--json=yes"},
                      usageText("--json is a switch: it takes no value", "info "),
                      usageTextZh("--json 是开关，不带值", "info ")},
        UsageTextCase{"GivenTwice",
                      {"read", "--type", "em", "--type", "id"},
                      usageText("--type is given more than once", "read "),
                      usageTextZh("--type 给出了不止一次", "read ")},
        UsageTextCase{"Excluded",
                      {"poll", "--watch", "--repeat", "3"},
                      usageText("--repeat cannot be given with --watch", "poll "),
                      usageTextZh("--repeat 不能与 --watch 同时给出", "poll ")},
        UsageTextCase{"Needed",
                      {"doctor", "--write"},
                      usageText("--write needs --fix", "doctor "),
                      usageTextZh("--write 需要同时给出 --fix", "doctor ")},
        UsageTextCase{"UnknownCommand",
                      {"scan"},
                      usageText("unknown command 'scan'", ""),
                      usageTextZh("未知命令“scan”", "")},
        UsageTextCase{"UnknownOption",
                      {"info", "--verbose"},
                      usageText("unknown option '--verbose'", "info "),
                      usageTextZh("未知选项“--verbose”", "info ")},
        UsageTextCase{"ExtraWord",
                      {"info", "now"},
                      usageText("'now' does not apply to info", "info "),
                      usageTextZh("“now”不适用于 info", "info ")}),
    [](const auto& info) { return std::string(info.param.name); });

// The words come in the system's code page (936 on a Chinese Windows), the
// texts in UTF-8: the refusal quotes a word in UTF-8 beside a Chinese text.
TEST_F(HostProgramTest, AWordOfTheSystemIsQuotedInUtf8) {
    const std::string word = "读卡";
    // Converting a word that the code page lacks would change it before the program sees it, so
    // the test has nothing to compare on such a system.
    if (!heldBySystem(word)) GTEST_SKIP() << "the system's code page lacks " << word;
    for (const auto& [language, reason] :
         {std::pair<std::string, std::string>{"en",
                                              usageText("'读卡' does not apply to info", "info ")},
          {"zh", usageTextZh("“读卡”不适用于 info", "info ")}}) {
        // Converted as the system would pass it on a command line. The program has to turn it back
        // to UTF-8, or the quoted word and the text around it would be in two encodings.
        last = run({"--lang", language, "info", platform::utf8ToSystem(word)});
        EXPECT_EQ(last.status, kExitUsage);
        EXPECT_EQ(last.err, reason);
    }
}

// When --lang is itself the mistake, the user's language says it.
TEST_F(HostProgramTest, ABadLanguageIsSaidInTheUsersLanguage) {
    struct Case {
        std::vector<std::string> args;
        std::string userLanguage;
        std::string err;
    };
    const Case cases[] = {
        {{"--lang", "fr", "info"},
         "zh_CN.UTF-8",
         usageTextZh("--lang：“fr”不是本程序的语言：应为 zh 或 en", "info ")},
        {{"--lang", "fr", "info"},
         "en_US.UTF-8",
         usageText("--lang: 'fr' is not a language of this program: zh or en", "info ")},
        {{"info", "--lang"}, "zh_CN.UTF-8", usageTextZh("--lang 需要一个值", "info ")},
        {{"info", "--lang"}, "C", usageText("--lang needs a value", "info ")},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        std::ostringstream err;
        const int status =
            runAsNewProcess(c.args, vorn_host::Streams{out, err, false, c.userLanguage});
        EXPECT_EQ(status, kExitUsage);
        EXPECT_EQ(err.str(), c.err) << c.userLanguage;
    }
}

TEST_F(HostProgramTest, HelpWinsOverTheCommandAndHasAShortForm) {
    useCards(kEmCard);
    last = run({"--help"});
    EXPECT_EQ(last.status, kExitOk);
    EXPECT_TRUE(contains(last.out, "Usage: vorn-host")) << last.out;
    // Checks that the general help lists the exit statuses too: 64 for usage errors and 130 for an
    // interrupt, each as an indented entry.
    for (const char* part : {"doctor", "--version", "  64 ", "  130 "}) {
        EXPECT_TRUE(contains(last.out, part)) << part << " in:\n" << last.out;
    }
    // run() itself does not touch last, so the long form's output is still there to compare with.
    EXPECT_EQ(run({"-h"}).out, last.out);

    // The command line is complete and a card is on the reader, yet the help for read is shown and
    // the empty trace proves that no read took place.
    last = run({"read", "--type", "em", "-h"});
    EXPECT_EQ(last.status, kExitOk);
    EXPECT_TRUE(contains(last.out, "Usage: vorn-host read")) << last.out;
    EXPECT_TRUE(contains(last.out, "--watch")) << last.out;
    EXPECT_TRUE(workspace.trace().empty());
}

TEST_F(HostProgramTest, VersionNamesThisProgramAndThePlugIn) {
    last = run({"--version"});
    EXPECT_EQ(last.status, kExitOk);
    const std::string first = std::string("vorn-host ") + VORN_VERSION_STRING + "\n";
    // An assertion, because the rest of the text is cut off at this length; with another first
    // line the checks on the second would make no sense.
    ASSERT_EQ(last.out.substr(0, first.size()), first);
    const std::string second = last.out.substr(first.size());
    const std::string plugin = "plug-in " + LoadedPlugin::modulePath() + " ";
    EXPECT_EQ(second.substr(0, plugin.size()), plugin) << second;
    // A line without a version would be the path, a space and the newline, just one character
    // longer than the prefix. More than that means that something stands between them.
    EXPECT_GT(second.size(), plugin.size() + 1) << "no version after the path: " << second;

    const Json versions = runJson({"--version"}, kExitOk);
    EXPECT_EQ(versions["command"], "version");
    EXPECT_EQ(versions["ok"], true);
    EXPECT_EQ(versions["version"], VORN_VERSION_STRING);
    // JSON has to be UTF-8, so the path is converted there, while the text form shows it in the
    // system's encoding; the two differ when the path has characters outside ASCII.
    EXPECT_EQ(versions["plugin"]["path"], platform::systemToUtf8(LoadedPlugin::modulePath()));
    // The second line was saved before runJson() replaced last, so the version in the text can be
    // held against the one in the JSON.
    EXPECT_EQ(second, "plug-in " + LoadedPlugin::modulePath() + " " +
                          versions["plugin"]["version"].get<std::string>() + "\n");
    // Both forms ask the plug-in for its version without initialising a reader, so no port is
    // opened.
    EXPECT_TRUE(workspace.trace().empty());
}

}  // namespace
}  // namespace vorn_test

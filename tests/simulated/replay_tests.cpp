// Replay: the reader answers from a recorded trace, call by call, and a
// trace it cannot follow is refused with its line, never a crash.
#include <chrono>

#include "reader_test.h"
#include "readers/simulated/replay.h"
#include "readers/trace_line/trace_line.h"
#include "readers/trace_line/trace_record.h"
#include "vendor/id_card_record.h"

namespace sim_test {
namespace {

const std::string kLookupHex = "a512345678a5a5a5a5a5a5a5a5a5a5a5";
const std::string kZeroBlock(vendor::kIdCardRecordSize * 2, '0');

// An identity block whose name is "AB" and whose photo path is "x.bmp".
std::string blockHex() {
    std::string block = kZeroBlock;
    block.replace(0, 4, "4142");
    block.replace(vendor::id_field::kPhotoPath.offset * 2, 10, "782e626d70");
    return block;
}

std::string recordedSession() {
    return "VRN_Init(1001,9600) = 1\n"
           "  time 0 0\n"
           "VRN_LookupCard(2) = 1\n"
           "  time 5 1\n"
           "  lookup " +
           kLookupHex +
           "\n"
           "VRN_ReadMefire(255) = 3\n"
           "  time 9 1\n"
           "  block " +
           blockHex() +
           "\n"
           "  photo 100\n"
           "VRN_Close(1001) = 1\n";
}

class ReplayTest : public ReaderTest {
  protected:
    void replayFrom(const std::string& trace, const std::string& more = "replay_speed = 0\n") {
        writeFile(device.path() / "site.log", trace);
        device.writeScenario("replay = site.log\n" + more);
    }
};

TEST_F(ReplayTest, AnswersEachCallWithTheRecordedResultAndBuffers) {
    replayFrom(recordedSession());
    EXPECT_EQ(vrn().init(1001, 9600), 1);
    std::uint8_t lookup[16] = {};
    EXPECT_EQ(vrn().lookupCard(2, lookup, nullptr), 1);
    EXPECT_EQ(simulated::hexBytes(lookup, 16), kLookupHex);
    std::vector<std::uint8_t> buffer(vendor::kIdentityBufferSize, 0xEE);
    EXPECT_EQ(vrn().readMefire(255, buffer.data()), 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data())), "AB");
    // The photo is the reader's own, of the recorded size; the rest of the
    // buffer is cleared.
    const char* photo =
        reinterpret_cast<const char*>(buffer.data()) + vendor::id_field::kPhotoPath.offset;
    EXPECT_EQ(std::string(photo), device.nativeFile("zp.bmp"));
    EXPECT_EQ(readFile(device.path() / "zp.bmp").size(), 100u);
    EXPECT_EQ(buffer.back(), 0);
    EXPECT_EQ(vrn().close(1001), 1);
    EXPECT_EQ(device.trace(),
              (std::vector<std::string>{"VRN_Init(1001,9600) = 1", "VRN_LookupCard(2) = 1",
                                        "VRN_ReadMefire(255) = 3", "VRN_Close(1001) = 1"}));
}

// Every entry answers as recorded, where the reader by itself would answer
// otherwise on its open port.
TEST_F(ReplayTest, EveryEntryAnswersTheRecordedResult) {
    replayFrom(
        "VRN_Init(1001,9600) = 1\n"
        "VRN_Led(200) = 0\n"
        "VRN_LoadKey(0,250) = 0\n"
        "VRN_Authenticate(1,3) = 0\n"
        "VRN_WriteMefire(-5,00112233445566778899aabbccddeeff) = 0\n"
        "VRN_Beep2(255) = 0\n"
        "VRN_GT_Halt() = 0\n"
        "VRN_GT_Reset() = 0\n"
        "VRN_ReadMefire(7) = 5\n"
        "VRN_Close(1001) = 0\n");
    std::uint8_t key[6] = {};
    std::uint8_t data[16] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                             0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    std::vector<std::uint8_t> buffer(vendor::kIdentityBufferSize);
    EXPECT_EQ(vrn().init(1001, 9600), 1);
    EXPECT_EQ(vrn().led(200), 0);
    EXPECT_EQ(vrn().loadKey(0, 250, key), 0);
    EXPECT_EQ(vrn().authenticate(1, 3), 0);
    EXPECT_EQ(vrn().writeMefire(-5, data), 0);
    EXPECT_EQ(vrn().beep2(255), 0);
    EXPECT_EQ(vrn().halt(), 0);
    EXPECT_EQ(vrn().reset(), 0);
    EXPECT_EQ(vrn().readMefire(7, buffer.data()), 5);
    EXPECT_EQ(vrn().close(1001), 0);
    for (const std::string& line : device.trace()) {
        EXPECT_NE(line[0], simulated::kNoteMark) << line;
    }
}

TEST_F(ReplayTest, PlaceIsKeptAcrossLoadsOfTheLibrary) {
    replayFrom(recordedSession());
    EXPECT_EQ(vrn().init(1001, 9600), 1);
    device.unload();
    ASSERT_TRUE(device.load());
    std::uint8_t lookup[16] = {};
    EXPECT_EQ(vrn().lookupCard(2, lookup, nullptr), 1);
    EXPECT_EQ(simulated::hexBytes(lookup, 16), kLookupHex);
}

TEST_F(ReplayTest, AfterTheFirstDivergenceTheReaderHasNoCard) {
    replayFrom(recordedSession(), "replay_speed = 0\nem_card = 7\n");
    EXPECT_EQ(vrn().init(1001, 9600), 1);
    std::uint8_t lookup[16] = {};
    EXPECT_EQ(vrn().lookupCard(1, lookup, nullptr), 0);  // recorded: mode 2
    EXPECT_EQ(vrn().lookupCard(2, lookup, nullptr), 0);  // the card of the scenario is gone too
    EXPECT_EQ(simulated::hexBytes(lookup, 16), std::string(32, '0'));
    EXPECT_EQ(vrn().beep2(3), 1);  // the port stays open
    EXPECT_EQ(device.trace(),
              (std::vector<std::string>{
                  "VRN_Init(1001,9600) = 1",
                  "!diverged at call 2: recorded VRN_LookupCard(2), asked VRN_LookupCard(1)",
                  "VRN_LookupCard(1) = 0", "VRN_LookupCard(2) = 0", "VRN_Beep2(3) = 1"}));
}

TEST_F(ReplayTest, MoreCallsThanRecordedDiverge) {
    replayFrom("VRN_Init(1001,9600) = 1\n");
    EXPECT_EQ(vrn().init(1001, 9600), 1);
    vrn().halt();
    EXPECT_EQ(device.trace()[1], "!diverged at call 2: recorded nothing, asked VRN_GT_Halt()");
}

// A block that names no photo gets none: the reader's own photo path is put
// only where the recorded reader named one.
TEST_F(ReplayTest, BlockThatNamesNoPhotoStaysWithoutOne) {
    std::string block = kZeroBlock;
    block.replace(0, 4, "4142");
    replayFrom("VRN_ReadMefire(255) = 1\n  time 0 0\n  block " + block + "\n  photo none\n");
    std::vector<std::uint8_t> buffer(vendor::kIdentityBufferSize, 0xEE);
    EXPECT_EQ(vrn().readMefire(255, buffer.data()), 1);
    EXPECT_EQ(buffer[vendor::id_field::kPhotoPath.offset], 0);
}

// A replayed VRN_Init that succeeded opens its port, a replayed VRN_Close
// that succeeded closes it: after the divergence the reader answers on the
// port as the replay left it.
struct PortCase {
    const char* name;
    std::string recorded;
    int beepAfter;  // VRN_Beep2 past the recording: 1 while the port is open
};

void PrintTo(const PortCase& c, std::ostream* out) { *out << c.name; }

class ReplayedPortTest : public ReplayTest, public ::testing::WithParamInterface<PortCase> {};

TEST_P(ReplayedPortTest, IsLeftAsTheRecordedCallsLeftIt) {
    const PortCase& c = GetParam();
    replayFrom(c.recorded);
    for (const simulated::RecordedCall& call : simulated::parseTrace(c.recorded).calls) {
        if (call.entry == "VRN_Init") {
            EXPECT_EQ(vrn().init(1001, 9600), call.result);
        } else {
            EXPECT_EQ(vrn().close(1001), call.result);
        }
    }
    EXPECT_EQ(vrn().beep2(3), c.beepAfter);
    EXPECT_EQ(device.trace().size(), simulated::parseTrace(c.recorded).calls.size() + 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayedPortTest,
    ::testing::Values(PortCase{"InitSucceeded", "VRN_Init(1001,9600) = 1\n", 1},
                      PortCase{"InitFailed", "VRN_Init(1001,9600) = 0\n", 0},
                      PortCase{"Closed", "VRN_Init(1001,9600) = 1\nVRN_Close(1001) = 1\n", 0},
                      PortCase{"CloseFailed", "VRN_Init(1001,9600) = 1\nVRN_Close(1001) = 0\n", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The first divergence is told on standard error too, once.
TEST_F(ReplayTest, DivergenceIsToldOnStandardError) {
    replayFrom("VRN_Init(1001,9600) = 1\n");
    testing::internal::CaptureStderr();
    vrn().init(1001, 9600);
    vrn().halt();
    vrn().halt();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "simulated reader: diverged at call 2: recorded nothing, asked VRN_GT_Halt()\n");
}

// The replay's keys take what README.md gives them; any other value is
// skipped with its line, and the key keeps its default.
struct ReplayKeyCase {
    const char* line;
    bool taken;
};

void PrintTo(const ReplayKeyCase& c, std::ostream* out) { *out << c.line; }

class ReplayKeyTest : public ReaderTest, public ::testing::WithParamInterface<ReplayKeyCase> {};

TEST_P(ReplayKeyTest, TakesOnlyItsValues) {
    device.writeScenario(std::string(GetParam().line) + "\n");
    testing::internal::CaptureStderr();
    vrn().halt();
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string skipped = "simulated reader: scenario line 1 skipped";
    EXPECT_EQ(err.find(skipped) == std::string::npos, GetParam().taken) << err;
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplayKeyTest,
                         ::testing::Values(ReplayKeyCase{"replay_speed = 0", true},
                                           ReplayKeyCase{"replay_speed = 0.5", true},
                                           ReplayKeyCase{"replay_speed = 1000", true},
                                           ReplayKeyCase{"replay_speed = 1000.5", false},
                                           ReplayKeyCase{"replay_speed = -1", false},
                                           ReplayKeyCase{"replay_speed = 1e3", false},
                                           ReplayKeyCase{"replay_speed = 1.2.3", false},
                                           ReplayKeyCase{"replay_speed = .", false},
                                           ReplayKeyCase{"replay =", false}));

TEST_F(ReplayTest, RecordedDurationIsWaitedAtTheGivenSpeed) {
    replayFrom("VRN_GT_Halt() = 1\n  time 0 400\nVRN_GT_Halt() = 1\n  time 400 400\n",
               "replay_speed = 4\n");
    const auto start = std::chrono::steady_clock::now();
    vrn().halt();
    vrn().halt();
    // At four times the speed, two calls of 400 ms take 200 ms at least.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
}

// The recorded duration divided by the speed, never past ten minutes.
struct PauseCase {
    long long tookMs;
    double speed;
    unsigned long pauseMs;
};

void PrintTo(const PauseCase& c, std::ostream* out) { *out << c.tookMs << " ms at " << c.speed; }

class ReplayPauseTest : public ::testing::TestWithParam<PauseCase> {};

TEST_P(ReplayPauseTest, IsTheRecordedDurationAtTheSpeed) {
    EXPECT_EQ(simulated::replayPauseMs(GetParam().tookMs, GetParam().speed), GetParam().pauseMs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplayPauseTest,
    ::testing::Values(PauseCase{400, 1, 400}, PauseCase{400, 4, 100}, PauseCase{400, 0.5, 800},
                      PauseCase{400, 0, 0}, PauseCase{0, 1, 0}, PauseCase{-5, 1, 0},
                      PauseCase{599999, 1, 599999}, PauseCase{600000, 1, 600000},
                      PauseCase{600001, 1, 600000}, PauseCase{400000, 0.001, 600000}));

// --- damaged traces ---------------------------------------------------------

struct DamageCase {
    const char* name;
    std::string trace;
    int line;  // where it is refused
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

const DamageCase kDamageCases[] = {
    {"CutInsideALine", "VRN_Init(1001,9600) = 1\nVRN_Look", 2},
    {"CutInsideTheBlock",
     "VRN_Init(1001,9600) = 1\nVRN_ReadMefire(255) = 1\n  time 1 1\n  block 0000\n", 4},
    {"TimedReadWithoutItsBlock", "VRN_ReadMefire(255) = 1\n  time 1 1\nVRN_GT_Halt() = 1\n", 1},
    {"TimedReadWithoutItsPhoto",
     "VRN_ReadMefire(255) = 1\n  time 1 1\n  block " + kZeroBlock + "\n", 1},
    {"TimedLookupWithoutItsBuffer", "VRN_GT_Halt() = 1\nVRN_LookupCard(2) = 1\n  time 1 1\n", 2},
    {"UnknownEntry", "VRN_Init(1001,9600) = 1\nVRN_Open(1) = 1\n", 2},
    {"NoResult", "VRN_Init(1001,9600)\n", 1},
    {"ResultNotANumber", "VRN_Init(1001,9600) = yes\n", 1},
    {"JunkAfterTheResult", "VRN_Init(1001,9600) = 1 and more\n", 1},
    {"FollowOnBeforeAnyCall", "  time 0 0\nVRN_Init(1001,9600) = 1\n", 1},
    {"UnknownFollowOn", "VRN_Init(1001,9600) = 1\n  colour blue\n", 2},
    {"LookupUnderAnotherEntry", "VRN_Init(1001,9600) = 1\n  lookup " + kLookupHex + "\n", 2},
    {"LookupOfTheWrongLength", "VRN_LookupCard(2) = 1\n  lookup a5a5\n", 2},
    {"LookupNotHex", "VRN_LookupCard(2) = 1\n  lookup " + std::string(32, 'g') + "\n", 2},
    {"SecondTimeLine", "VRN_GT_Halt() = 1\n  time 0 0\n  time 0 0\n", 3},
    {"NegativeDuration", "VRN_GT_Halt() = 1\n  time 0 -4\n", 2},
    {"PhotoSizeNotANumber", "VRN_ReadMefire(255) = 1\n  photo big\n", 2},
    {"SecondLookupLine",
     "VRN_LookupCard(2) = 1\n  lookup " + kLookupHex + "\n  lookup " + kLookupHex + "\n", 3},
    {"PhotoUnderAnotherEntry", "VRN_LookupCard(2) = 1\n  photo 10\n", 2},
    {"SecondPhotoLine", "VRN_ReadMefire(255) = 1\n  photo 10\n  photo none\n", 3},
    {"ZeroByteInALine", std::string("VRN_GT_Halt() = 1\nVRN_GT_\0Halt() = 1\n", 37), 2},
};

class DamagedTraceTest : public ReplayTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedTraceTest, IsRefusedWithItsLineAndTheReaderHasNoCard) {
    const DamageCase& c = GetParam();
    const simulated::ParsedTrace parsed = simulated::parseTrace(c.trace);
    ASSERT_TRUE(parsed.damage.has_value());
    EXPECT_EQ(parsed.damage->line, c.line) << parsed.damage->problem;

    replayFrom(c.trace, "replay_speed = 0\nem_card = 7\n");
    EXPECT_EQ(vrn().init(1001, 9600), 1);
    std::uint8_t lookup[16] = {};
    EXPECT_EQ(vrn().lookupCard(2, lookup, nullptr), 0);
    const std::vector<std::string> trace = device.trace();
    ASSERT_EQ(trace.size(), 3u);
    EXPECT_EQ(trace[0], simulated::refusalNote(*parsed.damage));
    EXPECT_EQ(trace[0].rfind("!replay refused: line " + std::to_string(c.line) + ": ", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedTraceTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReplayTest, MissingTraceIsRefused) {
    device.writeScenario("replay = absent.log\n");
    EXPECT_EQ(vrn().init(1001, 9600), 1);
    EXPECT_EQ(device.trace().front(), "!replay refused: the trace file cannot be read");
}

// Old traces, of call lines alone, and the notes of either library still
// read; the lines of a call need not all be there without its time.
TEST(TraceFormatTest, OldLinesAndNotesStillParse) {
    const simulated::ParsedTrace parsed = simulated::parseTrace(
        "# edited at the desk\n"
        "VRN_Init(1001,115200) = 0 [real library missing]\r\n"
        "VRN_Beep2(5) = 1 !overlap 2\n"
        "\n"
        "!diverged at call 3: recorded nothing, asked VRN_GT_Halt()\n"
        "VRN_WriteMefire(-5,null) = 0\n"
        "VRN_ReadMefire(255) = -1\n");
    ASSERT_FALSE(parsed.damage) << parsed.damage->line << ": " << parsed.damage->problem;
    ASSERT_EQ(parsed.calls.size(), 4u);
    EXPECT_EQ(parsed.calls[0].call, "VRN_Init(1001,115200)");
    EXPECT_EQ(parsed.calls[0].result, 0);
    EXPECT_EQ(parsed.calls[2].call, "VRN_WriteMefire(-5,null)");
    EXPECT_EQ(parsed.calls[3].result, -1);
    EXPECT_EQ(parsed.calls[3].line, 7);
    EXPECT_FALSE(parsed.calls[3].block);
}

// Hex that someone edited in capitals reads as the same bytes.
TEST(TraceFormatTest, BufferHexReadsInEitherCase) {
    const auto lookup = [](const std::string& hex) {
        const simulated::ParsedTrace parsed =
            simulated::parseTrace("VRN_LookupCard(2) = 1\n  lookup " + hex + "\n");
        EXPECT_FALSE(parsed.damage) << hex;
        return parsed.calls.empty() ? std::vector<std::uint8_t>() : parsed.calls[0].lookup.value();
    };
    EXPECT_EQ(lookup("A512345678ABCDEF00A5A5A5A5A5A5A5"),
              lookup("a512345678abcdef00a5a5a5a5a5a5a5"));
    EXPECT_EQ(lookup("A512345678ABCDEF00A5A5A5A5A5A5A5")[5], 0xAB);
}

struct DivergenceCase {
    const char* name;
    std::vector<std::string> asked;
    std::optional<simulated::Divergence> expected;
};

void PrintTo(const DivergenceCase& c, std::ostream* out) { *out << c.name; }

class DivergenceTest : public ::testing::TestWithParam<DivergenceCase> {};

TEST_P(DivergenceTest, FindsTheFirstCallThatDiffers) {
    const auto recorded =
        simulated::parseTrace("VRN_Init(1,9600) = 1\nVRN_Beep2(3) = 1\nVRN_Close(1) = 1\n").calls;
    const auto found = simulated::firstDivergence(recorded, GetParam().asked);
    const auto& expected = GetParam().expected;
    ASSERT_EQ(found.has_value(), expected.has_value());
    if (!expected) return;
    EXPECT_EQ(found->call, expected->call);
    EXPECT_EQ(found->recorded, expected->recorded);
    EXPECT_EQ(found->asked, expected->asked);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DivergenceTest,
    ::testing::Values(
        DivergenceCase{"SamePath", {"VRN_Init(1,9600)", "VRN_Beep2(3)", "VRN_Close(1)"}, {}},
        DivergenceCase{"OtherArgument",
                       {"VRN_Init(1,9600)", "VRN_Beep2(5)", "VRN_Close(1)"},
                       simulated::Divergence{2, "VRN_Beep2(3)", "VRN_Beep2(5)"}},
        DivergenceCase{
            "StoppedEarly", {"VRN_Init(1,9600)"}, simulated::Divergence{2, "VRN_Beep2(3)", ""}},
        DivergenceCase{"WentOn",
                       {"VRN_Init(1,9600)", "VRN_Beep2(3)", "VRN_Close(1)", "VRN_GT_Halt()"},
                       simulated::Divergence{4, "", "VRN_GT_Halt()"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sim_test

// The eleven entries called directly: each reaches the real entry with its
// arguments and buffers, returns its result, and is traced as the reader
// traces it; without a real library each returns its failure value.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "readers/trace_line/trace_record.h"
#include "tracing_fixture.h"
#include "vendor/id_card_record.h"

namespace tracing_test {
namespace {

constexpr long long kFailed = 0;
// VRN_ReadMefire has a failure value of its own, and 0 can be a real answer: the reader itself
// gives 0 for VRN_ReadMefire(7) in the forwarding test below.
constexpr long long kReadFailed = -1;

// One row of the table below. The tests run the call, then join line, " = " and the result into
// the trace line they expect, so line must agree with the arguments written in the lambda.
struct EntryCall {
    // Of the pointer arguments only the block of VRN_WriteMefire shows; the key of VRN_LoadKey and
    // the buffers of the two reads are left out.
    const char* line;   // the trace line without its result
    long long failure;  // the result when the real entry cannot be reached
    std::function<long long(const DirectLoad&)> call;
};

// Buffers the entries take by non-const pointer.
std::uint8_t mifareKey[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
// The trace shows these 16 bytes as lower-case hex without separators, from 0011 up to eeff, so a
// change here needs the same change in the table's line and in the check of expected[4].
std::uint8_t blockData[16] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                              0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};

// One call of every entry, in an order in which a reader with an open port
// answers each.
const EntryCall kEveryEntry[] = {
    {"VRN_Init(1001,9600)", kFailed,
     [](const DirectLoad& d) { return d.entry<VRN_Init_t>("VRN_Init")(1001, 9600); }},
    {"VRN_Led(200)", kFailed,
     [](const DirectLoad& d) { return d.entry<VRN_Led_t>("VRN_Led")(200); }},
    {"VRN_LoadKey(0,250)", kFailed,
     [](const DirectLoad& d) { return d.entry<VRN_LoadKey_t>("VRN_LoadKey")(0, 250, mifareKey); }},
    {"VRN_Authenticate(1,3)", kFailed,
     [](const DirectLoad& d) { return d.entry<VRN_Authenticate_t>("VRN_Authenticate")(1, 3); }},
    {"VRN_WriteMefire(-5,00112233445566778899aabbccddeeff)", kFailed,
     [](const DirectLoad& d) {
         // The negative argument has to reach the trace with its sign, as -5.
         return d.entry<VRN_WriteMefire_t>("VRN_WriteMefire")(-5, blockData);
     }},
    {"VRN_WriteMefire(6,null)", kFailed,
     [](const DirectLoad& d) { return d.entry<VRN_WriteMefire_t>("VRN_WriteMefire")(6, nullptr); }},
    {"VRN_Beep2(255)", kFailed,
     [](const DirectLoad& d) { return d.entry<VRN_Beep2_t>("VRN_Beep2")(255); }},
    {"VRN_GT_Halt()", kFailed,
     [](const DirectLoad& d) { return d.entry<VRN_GT_Halt_t>("VRN_GT_Halt")(); }},
    {"VRN_GT_Reset()", kFailed,
     [](const DirectLoad& d) { return d.entry<VRN_GT_Reset_t>("VRN_GT_Reset")(); }},
    {"VRN_LookupCard(1)", kFailed,
     [](const DirectLoad& d) {
         std::uint8_t buffer[16] = {};
         // The status pointer is null here; BuffersReachTheRealEntry passes a real one.
         return d.entry<VRN_LookupCard_t>("VRN_LookupCard")(1, buffer, nullptr);
     }},
    {"VRN_ReadMefire(7)", kReadFailed,
     [](const DirectLoad& d) {
         std::uint8_t buffer[2048] = {};
         return d.entry<VRN_ReadMefire_t>("VRN_ReadMefire")(7, buffer);
     }},
    {"VRN_Close(1001)", kFailed,
     [](const DirectLoad& d) { return d.entry<VRN_Close_t>("VRN_Close")(1001); }},
};

using EntryTest = TracingTest;

TEST_F(EntryTest, ExportsEveryEntryUnderItsPlainName) {
    DirectLoad tracing(tracingLibrary());
    ASSERT_TRUE(tracing.loaded());
    // Looks the names up as a host would, so an entry exported only under a decorated name comes
    // back null and is reported by name.
    for (const char* name : vendor::kEntryNames) {
        EXPECT_NE(platform::findEntry(tracing.handle(), name), nullptr) << name;
    }
}

TEST_F(EntryTest, EachCallIsForwardedAndTracedAsTheReaderTracesIt) {
    // baud matches the 9600 of the table's VRN_Init row. write_result is neither 0 nor 1, so a
    // result replaced by a plain success or failure value on the way would show.
    installRealReader(kMakerFolderReal, "baud = 9600\nwrite_result = 7\n");
    writeSettings(kMakerFolderSetting);
    DirectLoad tracing(tracingLibrary());
    ASSERT_TRUE(tracing.loaded());

    std::vector<std::string> expected;
    for (const EntryCall& entry : kEveryEntry) {
        // The result is taken from the call itself, so this loop only collects; the checks are the
        // two comparisons after it. Row order matters: VRN_Init opens the port before the others
        // and VRN_Close comes last.
        expected.push_back(std::string(entry.line) + " = " + std::to_string(entry.call(tracing)));
    }
    EXPECT_EQ(tracingTrace(), expected);
    // The real reader keeps its own trace, which proves that the calls arrived there with the same
    // arguments, in the same order.
    EXPECT_EQ(realTrace(kMakerFolderReal), expected);
    // The reader's own answers, not a fixed value: write_result and the
    // ReadMefire of another "what" come through unchanged.
    EXPECT_EQ(expected[4], "VRN_WriteMefire(-5,00112233445566778899aabbccddeeff) = 7");
    // 0 here, not kReadFailed, tells the reader's answer from the tracing library's failure value.
    EXPECT_EQ(expected[10], "VRN_ReadMefire(7) = 0");
}

TEST_F(EntryTest, BuffersReachTheRealEntry) {
    installRealReader(kMakerFolderReal,
                      std::string("em_card = 0x01020304\nid_read_result = 3\n") + identityCard());
    writeSettings(kMakerFolderSetting);
    DirectLoad tracing(tracingLibrary());
    ASSERT_EQ(tracing.entry<VRN_Init_t>("VRN_Init")(1001, 115200), 1);

    std::uint8_t lookup[16] = {};
    std::uint8_t status = 0;
    ASSERT_EQ(tracing.entry<VRN_LookupCard_t>("VRN_LookupCard")(2, lookup, &status), 1);
    // Byte 0 is skipped: the number stands in bytes 1 to 4, highest byte first, so 0x01020304
    // gives 01 02 03 04.
    EXPECT_EQ(std::vector<std::uint8_t>(lookup + 1, lookup + 5),
              (std::vector<std::uint8_t>{0x01, 0x02, 0x03, 0x04}));

    // Filled with 0xEE rather than zeros, so the string comparison below passes only if the real
    // entry wrote both the number and its terminator.
    std::vector<std::uint8_t> block(vendor::kIdentityBufferSize, 0xEE);
    ASSERT_EQ(tracing.entry<VRN_ReadMefire_t>("VRN_ReadMefire")(255, block.data()), 3);
    const char* number =
        reinterpret_cast<const char*>(block.data()) + vendor::id_field::kIdNumber.offset;
    EXPECT_STREQ(number, kIdentityNumber);
}

// Null buffers are recorded as null, with no photo after the read, and the
// trace still reads whole.
TEST_F(EntryTest, NullBuffersAreRecordedAndTheTraceStillReads) {
    installRealReader(kMakerFolderReal, "em_card = 7\n");
    writeSettings(kMakerFolderSetting);
    DirectLoad tracing(tracingLibrary());
    ASSERT_EQ(tracing.entry<VRN_Init_t>("VRN_Init")(1001, 115200), 1);
    tracing.entry<VRN_LookupCard_t>("VRN_LookupCard")(2, nullptr, nullptr);
    tracing.entry<VRN_ReadMefire_t>("VRN_ReadMefire")(255, nullptr);

    const simulated::ParsedTrace parsed =
        simulated::parseTrace(vorn_test::readFile(workspace.deviceDirectory() / "trace.log"));
    ASSERT_FALSE(parsed.damage) << parsed.damage->line << ": " << parsed.damage->problem;
    ASSERT_EQ(parsed.calls.size(), 3u);
    ASSERT_TRUE(parsed.calls[1].lookup.has_value());
    EXPECT_TRUE(parsed.calls[1].lookup->empty());
    ASSERT_TRUE(parsed.calls[2].block.has_value());
    EXPECT_TRUE(parsed.calls[2].block->empty());
    EXPECT_TRUE(parsed.calls[2].photoRecorded);
    EXPECT_FALSE(parsed.calls[2].photoSize);
}

// Each call's time is counted from the first call of the load to the
// call's start, and its duration from its start to its end: neither runs
// past the moment the test sees the last call return.
TEST_F(EntryTest, EachCallIsTimedFromItsStart) {
    constexpr long long kCallMs = 100;
    installRealReader(kMakerFolderReal, "call_ms = " + std::to_string(kCallMs) + "\n");
    writeSettings(kMakerFolderSetting);
    DirectLoad tracing(tracingLibrary());
    const auto halt = tracing.entry<VRN_GT_Halt_t>("VRN_GT_Halt");
    const auto before = std::chrono::steady_clock::now();
    halt();
    halt();
    const long long elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::steady_clock::now() - before)
                                  .count();

    const simulated::ParsedTrace parsed =
        simulated::parseTrace(vorn_test::readFile(workspace.deviceDirectory() / "trace.log"));
    ASSERT_FALSE(parsed.damage) << parsed.damage->line << ": " << parsed.damage->problem;
    ASSERT_EQ(parsed.calls.size(), 2u);
    for (const simulated::RecordedCall& call : parsed.calls) {
        ASSERT_TRUE(call.atMs && call.tookMs) << call.line;
        // A system's sleep may end a clock tick early: half the call is
        // proof enough that its duration spans the call.
        EXPECT_GE(*call.tookMs, kCallMs / 2) << call.line;
        EXPECT_LE(*call.atMs + *call.tookMs, elapsed) << call.line;
    }
    EXPECT_GE(*parsed.calls[1].atMs, *parsed.calls[0].atMs + *parsed.calls[0].tookMs);
}

// No real reader is installed and no settings are written, yet the tracing library itself must
// load and still trace each call.
TEST_F(EntryTest, WithoutTheRealLibraryEveryEntryFails) {
    DirectLoad tracing(tracingLibrary());
    ASSERT_TRUE(tracing.loaded());

    std::vector<std::string> expected;
    for (const EntryCall& entry : kEveryEntry) {
        const long long result = entry.call(tracing);
        EXPECT_EQ(result, entry.failure) << entry.line;
        expected.push_back(std::string(entry.line) + " = " + std::to_string(result) +
                           " [real library missing]");
    }
    EXPECT_EQ(tracingTrace(), expected);
}

TEST_F(EntryTest, ReleasingTheTracingLibraryReleasesTheRealOne) {
    installRealReader(kMakerFolderReal, "");
    writeSettings(kMakerFolderSetting);
    const std::string real = realLibrary(kMakerFolderReal).string();
    DirectLoad tracing(tracingLibrary());
    // Loading the tracing library alone must not load the real one; the first forwarded call does
    // that.
    ASSERT_FALSE(platform::isLibraryLoaded(real)) << "loaded before the first call";
    tracing.entry<VRN_GT_Halt_t>("VRN_GT_Halt")();
    ASSERT_TRUE(platform::isLibraryLoaded(real));

    tracing.release();
    EXPECT_FALSE(platform::isLibraryLoaded(real));
    EXPECT_FALSE(platform::isLibraryLoaded(tracingLibrary().string()));
}

}  // namespace
}  // namespace tracing_test

// AllMessageBox and its replaceable display (host/translation.h,
// host/seams.h).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/seams.h"
#include "host/translation.h"

namespace {

// Checks AllMessageBox along its two paths: the standard display, which converts code page 936
// text to UTF-8 on standard error, and a replacement display, which gets the raw arguments and
// decides the return value. The display is host-wide state, so the fixture resets it around each
// test; otherwise a lambda set by one test would answer the boxes of the next.
class MessageBox : public testing::Test {
  protected:
    void SetUp() override { host_seam::resetHost(); }
    void TearDown() override { host_seam::resetHost(); }
};

// "提示" (notice) in code page 936 and in UTF-8.
const std::string kNoticeCp936 = "\xCC\xE1\xCA\xBE";
// The same two characters take four bytes in code page 936 and six here, so a missing conversion
// makes the comparison fail.
const std::string kNoticeUtf8 = "\xE6\x8F\x90\xE7\xA4\xBA";

}  // namespace

TEST_F(MessageBox, StandardDisplayWritesUtf8ToStandardError) {
    // The capture has to start before the call; fetching the text also ends it, so each further
    // check needs a new capture.
    testing::internal::CaptureStderr();
    const int result = AllMessageBox(kNoticeCp936.c_str(), 64, 0);
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, 1);  // IDOK
    EXPECT_EQ(written, "[message flags=64] " + kNoticeUtf8 + "\n");
}

TEST_F(MessageBox, ReplacedDisplayIsCalledAndAnswers) {
    struct Shown {
        std::string text;
        unsigned int flags;
        unsigned int third;
    };
    // The display lambda holds this local by reference, so it must be replaced before the test
    // body ends. Setting nullptr further down does that.
    std::vector<Shown> shown;
    host_seam::setMessageBoxDisplay(
        [&](const std::string& text, unsigned int flags, unsigned int third) {
            shown.push_back({text, flags, third});
            return 6;  // IDYES
        });
    testing::internal::CaptureStderr();
    EXPECT_EQ(AllMessageBox(kNoticeCp936.c_str(), 0x24, 9), 6);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, kNoticeCp936);  // code page 936, unconverted
    EXPECT_EQ(shown[0].flags, 0x24u);
    EXPECT_EQ(shown[0].third, 9u);

    host_seam::setMessageBoxDisplay(nullptr);  // back to standard error
    testing::internal::CaptureStderr();
    EXPECT_EQ(AllMessageBox("ok", 0, 0), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[message flags=0] ok\n");
    // Still one entry: the second box went to standard error and no longer reached the lambda.
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(MessageBox, EveryBoxIsJournaled) {
    host_seam::setMessageBoxDisplay(
        [](const std::string&, unsigned int, unsigned int) { return 2; });
    AllMessageBox(kNoticeCp936.c_str(), 16, 3);
    // A null text is accepted and journaled as an empty string, with its flags kept.
    AllMessageBox(nullptr, 48, 0);
    const host_seam::Journal journal = host_seam::journal();
    ASSERT_EQ(journal.messageBoxes.size(), 2u);
    EXPECT_EQ(journal.messageBoxes[0].text, kNoticeCp936);
    EXPECT_EQ(journal.messageBoxes[0].flags, 16u);
    EXPECT_EQ(journal.messageBoxes[0].third, 3u);
    EXPECT_EQ(journal.messageBoxes[1].text, "");
    EXPECT_EQ(journal.messageBoxes[1].flags, 48u);
    // The call list carries only the flags, in decimal; text and third argument are found in
    // messageBoxes.
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"AllMessageBox(16)", "AllMessageBox(48)"}));
}

TEST_F(MessageBox, ResetRestoresTheStandardDisplay) {
    host_seam::setMessageBoxDisplay(
        [](const std::string&, unsigned int, unsigned int) { return 7; });
    // Reset in mid-test, with the lambda still installed: if it survived, the call below would
    // return 7 and write nothing.
    host_seam::resetHost();
    testing::internal::CaptureStderr();
    EXPECT_EQ(AllMessageBox("x", 64, 0), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[message flags=64] x\n");
}

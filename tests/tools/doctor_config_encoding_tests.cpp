// vorn-host doctor end to end: config.ini in each encoding a site saves,
// judged as the host reads it.
#include <string>

#include "doctor_fixture.h"
#include "host/hardware.h"
#include "platform/system_profile.h"

namespace vorn_test {
namespace {

// One config.ini in each encoding a site saves: what the host stand-in reads
// of it, doctor's setting line and doctor's verdict on the encoding agree,
// whichever reader the platform has. Where that reader is our model of
// Windows' profile functions (no system reader), it also loses what the
// model says; a system's own reader (wine's reads more than Windows) is
// only held to agreement.
struct EncodingCase {
    const char* name;
    std::string bytes;
    bool read;                   // the model gets ComBaud=9600
    const char* encodingStatus;  // the model's verdict on the encoding; null: no line
};

void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }

const std::string kBaudConfig = "[Config]\r\nComBaud=9600\r\n";
const std::string kUtf8Mark = "\xEF\xBB\xBF";

class ConfigEncodingTest : public DoctorTest, public ::testing::WithParamInterface<EncodingCase> {};

TEST_P(ConfigEncodingTest, DoctorJudgesAsTheHostReads) {
    const EncodingCase& c = GetParam();
    workspace.writeConfig(c.bytes);
    const bool read =
        kelGetPrivateProfileInt("Config", "ComBaud", 115200,
                                systemPath(workspace.deviceDirectory() / "config.ini")) == 9600;
    if (!platform::hasSystemProfile()) {
        EXPECT_EQ(read, c.read);
    }

    const Json report = doctor(read ? kExitOk : kExitInitFailed);
    EXPECT_FALSE(checkWith(report, "setting [Config] ComBaud",
                           read ? "9600 (config.ini)" : "115200 (default)")
                     .is_null())
        << report["checks"].dump(1);
    const Json named = checkWith(report, "config.ini", "saved as");
    if (c.encodingStatus == nullptr) {
        EXPECT_TRUE(named.is_null()) << named.dump();
        return;
    }
    ASSERT_FALSE(named.is_null()) << report["checks"].dump(1);
    EXPECT_EQ(named["status"] == "FAIL", !read) << named.dump();
    EXPECT_TRUE(contains(named["detail"], read ? "" : "[Config] ComBaud=9600")) << named.dump();
    EXPECT_TRUE(contains(named["detail"], platform::hasSystemProfile()
                                              ? "asked Windows' own profile functions"
                                              : "the host stand-in's reading"))
        << named.dump();
    if (!platform::hasSystemProfile()) {
        EXPECT_EQ(named["status"], c.encodingStatus) << named.dump();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, ConfigEncodingTest,
    ::testing::Values(
        EncodingCase{"Ansi", kBaudConfig, true, nullptr},
        EncodingCase{"Utf8", "; \xE8\xAF\xBB\xE5\x8D\xA1\xE5\x99\xA8\r\n" + kBaudConfig, true,
                     nullptr},
        // The mark opens line 1: a header there is no header.
        EncodingCase{"Utf8WithByteOrderMarkBeforeTheHeader", kUtf8Mark + kBaudConfig, false,
                     "FAIL"},
        EncodingCase{"Utf8WithByteOrderMarkBeforeAComment",
                     kUtf8Mark + "; \xE8\xAF\xBB\xE5\x8D\xA1\xE5\x99\xA8\r\n" + kBaudConfig, true,
                     "OK"},
        EncodingCase{"Utf8WithByteOrderMarkBeforeAnEmptyLine", kUtf8Mark + "\r\n" + kBaudConfig,
                     true, "OK"},
        // 读卡器 as a value: the model reads its UTF-8 bytes as code page 936.
        EncodingCase{
            "Utf8WithByteOrderMarkAndChineseText",
            kUtf8Mark + "\r\n" + kBaudConfig + "Name=\xE8\xAF\xBB\xE5\x8D\xA1\xE5\x99\xA8\r\n",
            true, "WARN"},
        EncodingCase{"Utf16LeWithByteOrderMark", utf16(kBaudConfig, false), true, "OK"},
        EncodingCase{"Utf16Be", utf16(kBaudConfig, true), false, "FAIL"}),
    [](const ::testing::TestParamInfo<EncodingCase>& info) { return info.param.name; });

}  // namespace
}  // namespace vorn_test

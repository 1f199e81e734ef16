// vorn-host doctor end to end: a good site, and sites with a wrong
// ThirdInOne.dll, a garbled config.ini or no reader on any port.
#include <filesystem>

#include "host_program_fixture.h"
#include "platform/platform.h"
#include "platform/tooling.h"

namespace vorn_test {
namespace {

// The checks of a doctor report whose name is check.
std::vector<Json> checksNamed(const Json& report, const std::string& check) {
    std::vector<Json> found;
    for (const Json& line : report["checks"]) {
        if (line["check"] == check) found.push_back(line);
    }
    return found;
}

// The one check of that name whose detail holds part, or null.
Json checkWith(const Json& report, const std::string& check, const std::string& part) {
    for (const Json& line : checksNamed(report, check)) {
        if (contains(line["detail"], part)) return line;
    }
    return nullptr;
}

class DoctorTest : public HostProgramTest {
  protected:
    DoctorTest() { std::filesystem::create_directories(workspace.imgDirectory()); }

    Json doctor(int expectedStatus) { return runJson({"doctor"}, expectedStatus); }

    void replaceLibrary(const std::string& bytes) {
        writeFile(workspace.deviceDirectory() / "ThirdInOne.dll", bytes);
    }
};

TEST_F(DoctorTest, GoodSitePassesEveryCheckAndOpensThePort) {
    workspace.writeConfig("[Config]\nComBaud=9600\n");
    const Json report = doctor(kExitOk);
    EXPECT_EQ(report["command"], "doctor");
    EXPECT_EQ(report["ok"], true);
    EXPECT_EQ(report["failures"], 0);
    EXPECT_EQ(report["warnings"], 0);
    for (const Json& line : report["checks"]) EXPECT_EQ(line["status"], "OK") << line.dump();

    const std::string root = platform::currentDirectory();
    const std::string device = platform::nativePath(root + "\\hardware\\VORN");
    EXPECT_FALSE(checkWith(report, "root folder", platform::nativePath(root)).is_null());
    EXPECT_FALSE(checkWith(report, "device folder", device).is_null());
    EXPECT_FALSE(
        checkWith(report, "config.ini", platform::nativePath(device + "\\config.ini")).is_null());
    EXPECT_FALSE(checkWith(report, "img folder", "writable").is_null());
    EXPECT_FALSE(checkWith(report, "ThirdInOne.dll", "all 11 entries found").is_null());
    EXPECT_FALSE(checkWith(report, "initialisation", "USB port 1 (1001) opened").is_null());

    // Every setting in effect, with where it comes from.
    ASSERT_EQ(report["settings"].size(), 15u);
    for (const Json& setting : report["settings"]) {
        if (setting["key"] == "ComBaud") {
            EXPECT_EQ(setting["value"], 9600);
            EXPECT_EQ(setting["text"], "9600");
            EXPECT_EQ(setting["source"], platform::nativePath(device + "\\config.ini"));
        } else {
            EXPECT_EQ(setting["source"], "default") << setting.dump();
        }
    }
    EXPECT_EQ(workspace.trace().back(), "VRN_Close(1001) = 1");

    last = run({"doctor"});
    EXPECT_EQ(last.status, kExitOk);
    EXPECT_TRUE(contains(last.out, "OK    setting [Config] ComBaud: 9600 (config.ini)\n"))
        << last.out;
    EXPECT_TRUE(contains(last.out, "OK    initialisation: USB port 1 (1001) opened\n"));
    EXPECT_TRUE(contains(last.out, "doctor: 0 failures, 0 warnings\n")) << last.out;
}

TEST_F(DoctorTest, MissingImgFolderIsAWarningOnly) {
    std::filesystem::remove_all(workspace.imgDirectory());
    const Json report = doctor(kExitOk);
    EXPECT_EQ(report["warnings"], 1);
    const Json img = checkWith(report, "img folder", "not found");
    ASSERT_FALSE(img.is_null()) << report.dump();
    EXPECT_EQ(img["status"], "WARN");
    EXPECT_FALSE(img["advice"].get<std::string>().empty());
    EXPECT_FALSE(std::filesystem::exists(workspace.imgDirectory())) << "doctor changes nothing";
}

TEST_F(DoctorTest, RootFolderThatIsNotThereFailsAtOnce) {
    const Json report = runJson({"--root", "no-such-root", "doctor"}, kExitInitFailed);
    ASSERT_EQ(report["checks"].size(), 1u);
    EXPECT_EQ(report["checks"][0]["status"], "FAIL");
    EXPECT_TRUE(contains(report["checks"][0]["detail"], "no-such-root"));
    EXPECT_TRUE(workspace.trace().empty());
}

// --- ThirdInOne.dll -------------------------------------------------------------

// The first bytes of a Windows module: DOS header, PE signature, file
// header and the optional header's magic.
std::string windowsModule(std::uint16_t machine, std::uint16_t magic, bool dll) {
    std::string bytes(512, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    const std::size_t pe = 0x80;
    bytes[0x3C] = static_cast<char>(pe);
    bytes.replace(pe, 4, std::string("PE\0\0", 4));
    auto put16 = [&](std::size_t at, std::uint16_t v) {
        bytes[at] = static_cast<char>(v & 0xFF);
        bytes[at + 1] = static_cast<char>(v >> 8);
    };
    put16(pe + 4, machine);
    put16(pe + 22, static_cast<std::uint16_t>(dll ? 0x2102 : 0x0102));
    put16(pe + 24, magic);
    return bytes;
}

// The first bytes of an ELF shared object.
std::string elfLibrary(char elfClass, std::uint16_t machine) {
    std::string bytes(128, '\0');
    bytes.replace(0, 4,
                  "\x7F"
                  "ELF");
    bytes[4] = elfClass;
    bytes[5] = 1;  // little-endian
    bytes[6] = 1;
    bytes[16] = 3;  // shared object
    bytes[18] = static_cast<char>(machine & 0xFF);
    return bytes;
}

std::string readerLibrary() { return readFile(binDirectory() / "simulated" / "ThirdInOne.dll"); }

// The real reader library, whole and of the right kind, with one header
// field spoilt so that the system loader itself refuses it: the ELF
// identification's version, or the PE image size.
std::string spoiltReader() {
    std::string bytes = readerLibrary();
    if (bytes.compare(0, 2, "MZ") == 0) {
        const std::size_t pe = static_cast<unsigned char>(bytes[0x3C]) |
                               static_cast<std::size_t>(static_cast<unsigned char>(bytes[0x3D]))
                                   << 8;
        bytes.replace(pe + 24 + 56, 4, std::string(4, '\0'));  // SizeOfImage
    } else {
        bytes[6] = 0;  // EI_VERSION
    }
    return bytes;
}

enum class Library { Missing, Bytes, CutShortReader, SpoiltReader, Variant };

struct LibraryCase {
    const char* name;
    Library library;
    std::string bytesOrVariant;
    std::string detail;  // a part of the failing check's detail
};

void PrintTo(const LibraryCase& c, std::ostream* os) { *os << c.name; }

class DoctorLibraryTest : public DoctorTest, public ::testing::WithParamInterface<LibraryCase> {};

TEST_P(DoctorLibraryTest, NamesWhatIsWrongWithTheLibraryAndFails) {
    const LibraryCase& c = GetParam();
    switch (c.library) {
        case Library::Missing:
            workspace.removeReader();
            break;
        case Library::Bytes:
            replaceLibrary(c.bytesOrVariant);
            break;
        case Library::CutShortReader:
            replaceLibrary(readerLibrary().substr(0, 4096));
            break;
        case Library::SpoiltReader:
            replaceLibrary(spoiltReader());
            break;
        case Library::Variant:
            workspace.installReader(c.bytesOrVariant);
            break;
    }
    const Json report = doctor(kExitInitFailed);
    EXPECT_EQ(report["ok"], false);
    const Json failed = checkWith(report, "ThirdInOne.dll", c.detail);
    ASSERT_FALSE(failed.is_null()) << report["checks"].dump(1);
    EXPECT_EQ(failed["status"], "FAIL");
    EXPECT_FALSE(failed["advice"].get<std::string>().empty());
    // The plug-in, tried all the same, gives message 43; but a library cut
    // short is not loaded at all.
    const bool cutShort = c.library == Library::CutShortReader;
    const Json init = checkWith(report, "initialisation", cutShort ? "not tried" : "message 43");
    ASSERT_FALSE(init.is_null()) << report["checks"].dump(1);
    EXPECT_EQ(init["status"], "FAIL");
    ASSERT_EQ(report["messages"].size(), cutShort ? 0u : 1u);
    if (!cutShort) {
        EXPECT_EQ(report["messages"][0]["code"], 43);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, DoctorLibraryTest,
    ::testing::Values(
        LibraryCase{"Missing", Library::Missing, "", "ThirdInOne.dll not found"},
        LibraryCase{"ZeroBytes", Library::Bytes, "", "is an empty file (0 bytes)"},
        LibraryCase{"Windows64BitDll", Library::Bytes, windowsModule(0x8664, 0x20B, true),
                    "is a 64-bit Windows DLL (x86-64); this host loads a "},
        LibraryCase{"WindowsProgram", Library::Bytes, windowsModule(0x14C, 0x10B, false),
                    "is a 32-bit Windows program (x86), not a DLL; this host loads a "},
        LibraryCase{"Linux32BitLibrary", Library::Bytes, elfLibrary(1, 3),
                    "is a 32-bit ELF (Linux) shared library (x86); this host loads a "},
        LibraryCase{"Text", Library::Bytes, "MZ? no, just text\n", "is not a library"},
        LibraryCase{"CutShort", Library::CutShortReader, "", "is cut short: 4096 bytes"},
        LibraryCase{"RefusedByTheLoader", Library::SpoiltReader, "",
                    "the system loader refused it: "},
        LibraryCase{"LacksAnEntry", Library::Variant, "without_VRN_Beep2",
                    "loads, but lacks VRN_Beep2"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- config.ini -------------------------------------------------------------------

// Text that reads as something other than it looks, lines the reader never
// reads, and values the reader takes in its own way.
const std::string kGarbledConfig =
    "ComBaud=9600\n"
    "[Config]\n"
    "ComBaud=115,200\n"
    "HaveEM=yes\n"
    "Have2ID=2\n"
    "ComPort=17\n"
    "RestTime=-5\n"
    "BeepTime=300\n"
    "ComBuad=9600\n"
    "ComBaud=9600\n"
    "\x01\x02 garbage \xff\xfe\n"
    "[port\n";

struct WarningCase {
    const char* check;
    const char* detail;
};

const WarningCase kGarbledConfigWarnings[] = {
    {"config.ini", "line 1 'ComBaud=9600' stands before any [section]: ignored"},
    {"config.ini", "line 9 [Config] ComBuad is not a setting of this reader"},
    {"config.ini", "line 10 ComBaud again: the first, on line 3, counts"},
    {"config.ini", "line 11 "},
    {"config.ini", "line 12 '[port' has no ']'"},
    {"setting [Config] ComBaud", "ComBaud=115,200 reads as 115"},
    {"setting [Config] HaveEM", "HaveEM=yes reads as 0"},
    {"setting [Config] Have2ID", "2 (config.ini): only exactly 1 switches this card kind on"},
    {"setting [Config] ComPort", "17 (config.ini) is outside 0..16"},
    {"setting [Config] RestTime", "-5 (config.ini): a negative pause waits without end"},
    {"setting [Config] BeepTime", "300 (config.ini): only the low byte counts, it beeps as 44"},
};

TEST_F(DoctorTest, GarbledConfigWarnsAboutEachLineAndValueButDoesNotFail) {
    workspace.writeConfig(kGarbledConfig);
    const Json report = doctor(kExitOk);
    EXPECT_EQ(report["failures"], 0);
    EXPECT_EQ(report["warnings"], static_cast<int>(std::size(kGarbledConfigWarnings)));
    for (const WarningCase& w : kGarbledConfigWarnings) {
        const Json line = checkWith(report, w.check, w.detail);
        ASSERT_FALSE(line.is_null()) << w.check << ": " << w.detail << "\n"
                                     << report["checks"].dump(1);
        EXPECT_EQ(line["status"], "WARN") << w.detail;
    }
    EXPECT_FALSE(checkWith(report, "initialisation", "opened").is_null());
}

TEST_F(DoctorTest, NoPortAnsweringFailsWithMessage130AndPointsToTheTracingLibrary) {
    workspace.writeConfig("[port]\nfix=1000\n");
    const Json report = doctor(kExitInitFailed);
    const Json fix = checkWith(report, "setting [port] fix", "no port is ever tried");
    ASSERT_FALSE(fix.is_null()) << report["checks"].dump(1);
    EXPECT_EQ(fix["status"], "WARN");
    const Json init = checkWith(report, "initialisation", "message 130");
    ASSERT_FALSE(init.is_null()) << report["checks"].dump(1);
    EXPECT_EQ(init["status"], "FAIL");
    EXPECT_TRUE(contains(init["advice"], "tracing")) << init.dump();
    EXPECT_EQ(report["messages"][0]["code"], 130);
}

struct LogLevelCase {
    const char* config;
    const char* shown;   // in the log line's detail
    bool settingWarned;  // the [log] level line warns
    bool fileWritten;    // the doctor's own initialisation wrote vorn.log
};

const LogLevelCase kLogLevelCases[] = {
    {"", "level 0 (off): no log file is written", false, false},
    {"[log]\nlevel=2\n", "level 2 (decisions): written to ", false, true},
    {"[log]\nlevel=7\n", "level 3 (every step): written to ", true, true},
};

TEST_F(DoctorTest, ShowsTheLogLevelAndWhereTheLogGoes) {
    const std::string log =
        platform::nativePath(platform::currentDirectory() + "\\hardware\\VORN\\vorn.log");
    for (const LogLevelCase& c : kLogLevelCases) {
        SCOPED_TRACE(c.config);
        std::filesystem::remove(workspace.deviceDirectory() / "vorn.log");
        workspace.writeConfig(c.config);
        const Json report = doctor(kExitOk);
        const Json line = checkWith(report, "log", c.shown);
        ASSERT_FALSE(line.is_null()) << report["checks"].dump(1);
        EXPECT_EQ(line["status"], "OK");
        EXPECT_EQ(contains(line["detail"], log), c.fileWritten) << line.dump();
        EXPECT_EQ(checkWith(report, "setting [log] level", "read as level 3").is_null(),
                  !c.settingWarned);
        EXPECT_EQ(std::filesystem::exists(workspace.deviceDirectory() / "vorn.log"), c.fileWritten);
    }
}

}  // namespace
}  // namespace vorn_test

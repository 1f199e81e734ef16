// vorn-host doctor end to end: one table of broken sites (a wrong
// ThirdInOne.dll, the tracing library, config.ini in another encoding or
// shape, folders, the log), each named with what to do, and a library
// without any one entry judged as the plug-in binds it.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include "doctor_fixture.h"
#include "platform/platform.h"
#include "platform/system_profile.h"
#include "platform/tooling.h"
#include "sample_cards.h"
#include "vendor/vrn_api.h"

namespace vorn_test {
namespace {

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

const std::string kHelperFile = platform::sharedLibraryFileName("VornReaderHelper");

// --- broken sites ----------------------------------------------------------------

// One line the report must hold. In detail and advice, <device> stands for
// the device folder and <root> for the host folder, as the report prints them.
struct Expected {
    const char* check;
    const char* status;
    std::string detail;  // a part of it
    std::string advice;  // a part of it; empty: any advice
};

struct SiteCase {
    const char* name;
    void (*arrange)(DeviceWorkspace& site);
    int status;
    int message;  // the one message box of the run; 0: none
    std::vector<Expected> lines;
    std::string absent = "";  // a part of a detail that no line may hold; empty: none
    // Broken as our model of Windows' profile functions reads it; a system's
    // own reader (wine's) may read it whole, and ConfigEncodingTest holds
    // doctor to that reader.
    bool asTheModelReads = false;
};

void PrintTo(const SiteCase& c, std::ostream* os) { *os << c.name; }

class BrokenSiteTest : public DoctorTest, public ::testing::WithParamInterface<SiteCase> {
  protected:
    ~BrokenSiteTest() override { platform::setFileRefusal(nullptr); }
};

struct Places {
    std::string root = shownInHost();
    std::string device = shownInHost("hardware/VORN");
};

std::string withPlaces(std::string text, const Places& shown) {
    const std::pair<std::string, std::string> places[] = {{"<device>", shown.device},
                                                          {"<root>", shown.root}};
    for (const auto& [name, value] : places) {
        for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at)) {
            text.replace(at, name.size(), value);
        }
    }
    return text;
}

TEST_P(BrokenSiteTest, NamesTheCauseWithWhatToDo) {
    const SiteCase& c = GetParam();
    if (c.asTheModelReads && platform::hasSystemProfile()) {
        GTEST_SKIP() << "the system's profile functions read this file";
    }
    const Places root;  // before arrange, which may change the current folder
    c.arrange(workspace);
    const Json report = doctor(c.status);
    EXPECT_EQ(report["ok"], c.status == kExitOk);
    for (const Expected& e : c.lines) {
        const Json line = checkWith(report, e.check, withPlaces(e.detail, root));
        ASSERT_FALSE(line.is_null()) << e.check << ": " << withPlaces(e.detail, root) << "\n"
                                     << report["checks"].dump(1);
        EXPECT_EQ(line["status"], e.status) << line.dump();
        const std::string advice = line["advice"];
        if (line["status"] != "OK") {
            EXPECT_FALSE(advice.empty()) << line.dump();
        }
        EXPECT_TRUE(contains(advice, withPlaces(e.advice, root))) << line.dump();
    }
    if (!c.absent.empty()) {
        for (const Json& line : report["checks"]) {
            EXPECT_FALSE(contains(line["detail"], c.absent)) << line.dump();
        }
    }
    ASSERT_EQ(report["messages"].size(), c.message == 0 ? 0u : 1u) << report["messages"].dump();
    if (c.message != 0) {
        EXPECT_EQ(report["messages"][0]["code"], c.message);
    }
}

const Expected kLoadFailed = {"initialisation", "FAIL", "message 43", ""};
const Expected kOpened = {"initialisation", "OK", "USB port 1 (1001) opened", ""};

void installTracingLibrary(DeviceWorkspace& site) {
    std::filesystem::copy_file(binDirectory() / "tracing" / "ThirdInOne.dll",
                               site.deviceDirectory() / "ThirdInOne.dll",
                               std::filesystem::copy_options::overwrite_existing);
}

#if !defined(_WIN32)
void configAsFifo(DeviceWorkspace& site) {
    const auto config = site.deviceDirectory() / "config.ini";
    std::filesystem::remove(config);
    ASSERT_EQ(mkfifo(config.c_str(), 0600), 0);
}
#endif

const SiteCase kBrokenSites[] = {
    // ThirdInOne.dll
    {"LibraryMissing",
     [](DeviceWorkspace& site) { site.removeReader(); },
     kExitInitFailed,
     43,
     {{"ThirdInOne.dll", "FAIL", "<device>" + platform::nativePath("\\ThirdInOne.dll not found"),
       "copy"},
      kLoadFailed}},
    {"LibraryIsAFolder",
     [](DeviceWorkspace& site) {
         site.removeReader();
         std::filesystem::create_directory(site.deviceDirectory() / "ThirdInOne.dll");
     },
     kExitInitFailed,
     43,
     {{"ThirdInOne.dll", "FAIL", "ThirdInOne.dll is a folder, not a file", ""}, kLoadFailed}},
    {"ZeroBytes",
     [](DeviceWorkspace& site) { replaceReader(site, ""); },
     kExitInitFailed,
     43,
     {{"ThirdInOne.dll", "FAIL", "is an empty file (0 bytes)", ""}, kLoadFailed}},
    {"Windows64BitDll",
     [](DeviceWorkspace& site) { replaceReader(site, windowsModule(0x8664, 0x20B, true)); },
     kExitInitFailed,
     43,
     {{"ThirdInOne.dll", "FAIL", "is a 64-bit Windows DLL (x86-64)", "for this host there: a "},
      kLoadFailed}},
    {"WindowsProgram",
     [](DeviceWorkspace& site) { replaceReader(site, windowsModule(0x14C, 0x10B, false)); },
     kExitInitFailed,
     43,
     {{"ThirdInOne.dll", "FAIL", "is a 32-bit Windows program (x86), not a DLL",
       "for this host there: a "},
      kLoadFailed}},
    {"Linux32BitLibrary",
     [](DeviceWorkspace& site) { replaceReader(site, elfLibrary(1, 3)); },
     kExitInitFailed,
     43,
     {{"ThirdInOne.dll", "FAIL", "is a 32-bit ELF (Linux) shared library (x86)",
       "for this host there: a "},
      kLoadFailed}},
    {"Text",
     [](DeviceWorkspace& site) { replaceReader(site, "MZ? no, just text\n"); },
     kExitInitFailed,
     43,
     {{"ThirdInOne.dll", "FAIL", "is not a library", ""}, kLoadFailed}},
    // Not loaded at all: loading it may crash the host.
    {"CutShort",
     [](DeviceWorkspace& site) { replaceReader(site, readerLibrary().substr(0, 4096)); },
     kExitInitFailed,
     0,
     {{"ThirdInOne.dll", "FAIL", "is cut short: 4096 bytes", ""},
      {"initialisation", "FAIL", "not tried", ""}}},
    {"RefusedByTheLoader",
     [](DeviceWorkspace& site) { replaceReader(site, spoiltReader()); },
     kExitInitFailed,
     43,
     {{"ThirdInOne.dll", "FAIL", "the system loader refused it: ", ""}, kLoadFailed}},
    {"LacksAnEntry",
     [](DeviceWorkspace& site) { site.installReader("without_VRN_Beep2"); },
     kExitInitFailed,
     43,
     {{"ThirdInOne.dll", "FAIL", "loads, but lacks VRN_Beep2", ""}, kLoadFailed}},
    {"ImportMissing",
     [](DeviceWorkspace& site) { site.installReader("needs_helper"); },
     kExitInitFailed,
     43,
     {{"ThirdInOne.dll", "FAIL",
       "needs " + kHelperFile + ", which the system loader does not find; it looks in ",
       "put " + kHelperFile + " "},
      {"ThirdInOne.dll", "FAIL", "the system loader refused it", "see above"},
      kLoadFailed}},
    // Where an integrator puts it first, and where the loader does not look.
    {"ImportBesideTheLibrary",
     [](DeviceWorkspace& site) {
         site.installReader("needs_helper");
         std::filesystem::copy_file(binDirectory() / "simulated" / "needs_helper_dll" / kHelperFile,
                                    site.deviceDirectory() / kHelperFile);
     },
     kExitInitFailed,
     43,
     {{"ThirdInOne.dll", "FAIL",
       "The copy beside ThirdInOne.dll does not count: the loader does not look there", ""},
      kLoadFailed}},
    // A Visual C++ runtime is installed, not copied; a debug one not at all.
    {"NeedsVisualCppRuntime",
     [](DeviceWorkspace& site) { site.installReader("needs_mfc"); },
     kExitInitFailed,
     43,
     {{"ThirdInOne.dll", "FAIL", "needs " + platform::sharedLibraryFileName("MFC140U") + ", ",
       "install the Microsoft Visual C++ Redistributable for Visual Studio 2015-2022 (x86"},
      kLoadFailed}},
    {"NeedsDebugRuntime",
     [](DeviceWorkspace& site) { site.installReader("needs_debug_runtime"); },
     kExitInitFailed,
     43,
     {{"ThirdInOne.dll", "FAIL", "needs " + platform::sharedLibraryFileName("MSVCR100D") + ", ",
       "ask the reader maker for a release build of ThirdInOne.dll"},
      kLoadFailed}},
    // The tracing library
    {"TracingWithoutRealLibrary",
     installTracingLibrary,
     kExitInitFailed,
     130,
     {{"ThirdInOne.dll", "OK", "it is the tracing library (hardware_VORN ", ""},
      {"real library", "FAIL", "<device>" + platform::nativePath("\\ThirdInOne.real.dll not found"),
       "tracing.ini"},
      {"initialisation", "FAIL", "as the tracing library has no real library to ask", ""}}},
    {"TracingWithItsRealLibraryNamedInTracingIni",
     [](DeviceWorkspace& site) {
         installTracingLibrary(site);
         writeFile(site.deviceDirectory() / "tracing.ini",
                   "[trace]\nlibrary = maker/ThirdInOne.dll\n");
         writeFile(site.deviceDirectory() / "maker" / "ThirdInOne.dll", readerLibrary());
     },
     kExitOk,
     0,
     {{"real library", "OK", "<device>" + platform::nativePath("\\maker\\ThirdInOne.dll, as "), ""},
      {"real library", "OK", "loads, " + kAllEntriesFound, ""},
      kOpened}},
    {"TracingInFrontOfTheTracingLibrary",
     [](DeviceWorkspace& site) {
         installTracingLibrary(site);
         std::filesystem::copy_file(site.deviceDirectory() / "ThirdInOne.dll",
                                    site.deviceDirectory() / "ThirdInOne.real.dll");
     },
     kExitInitFailed,
     0,
     {{"real library", "FAIL", "is the tracing library again", ""},
      {"initialisation", "FAIL", "not tried: the tracing library would forward every call", ""}}},
    // config.ini
    {"ConfigUtf8WithByteOrderMark",
     [](DeviceWorkspace& site) { site.writeConfig("\xEF\xBB\xBF[Config]\r\nComBaud=9600\r\n"); },
     kExitInitFailed,
     0,
     {{"config.ini", "FAIL",
       "saved as UTF-8 with a byte-order mark, so these settings are lost and take their "
       "defaults: [Config] ComBaud=9600",
       "or make line 1 a comment or an empty line; vorn-host doctor --fix writes it right"},
      {"setting [Config] ComBaud", "OK", "115200 (default)", ""}},
     "line 1 '",
     true},
    {"ConfigUtf16Be",
     [](DeviceWorkspace& site) {
         site.writeConfig(utf16("[Config]\nHaveEM=0\n[port]\nfix=5\n", true));
     },
     kExitInitFailed,
     0,
     {{"config.ini", "FAIL", "UTF-16 BE", ""},
      {"config.ini", "FAIL", "[Config] HaveEM=0, [port] fix=5", ""}},
     "",
     true},
    {"ConfigIsAFolder",
     [](DeviceWorkspace& site) {
         std::filesystem::remove(site.deviceDirectory() / "config.ini");
         std::filesystem::create_directory(site.deviceDirectory() / "config.ini");
     },
     kExitOk,
     0,
     {{"config.ini", "WARN", "config.ini is a folder, not a file: every setting takes its default",
       ""},
      kOpened}},
#if !defined(_WIN32)
    // Opening a FIFO waits for a writer: doctor opens neither it nor the plug-in.
    {"ConfigIsAFifo",
     configAsFifo,
     kExitInitFailed,
     0,
     {{"config.ini", "FAIL", "config.ini is a FIFO (named pipe), not a file", ""},
      {"initialisation", "FAIL", "not tried", ""}}},
#endif
    {"ValueWithAComment",
     [](DeviceWorkspace& site) { site.writeConfig("[Config]\nComPort = 3 ;comment\n"); },
     kExitOk,
     0,
     {{"setting [Config] ComPort", "WARN", "ComPort=3 ;comment reads as 3", "e.g. ComPort=3"}}},
    // Examples made from the site's own number; full-width forms named.
    {"ComPortWrittenAsComName",
     [](DeviceWorkspace& site) { site.writeConfig("[Config]\nComPort=COM3\n"); },
     kExitOk,
     0,
     {{"setting [Config] ComPort", "WARN", "ComPort=COM3 reads as 0", "e.g. ComPort=3"}}},
    {"ComPortFullWidthDigit",
     [](DeviceWorkspace& site) { site.writeConfig("[Config]\nComPort=\xA3\xB3\n"); },
     kExitOk,
     0,
     {{"setting [Config] ComPort", "WARN", "ComPort=３ reads as 0",
       "write the number alone in ASCII, e.g. ComPort=3: ３ is full-width"}}},
    {"FullWidthEquals",
     [](DeviceWorkspace& site) {
         site.writeConfig(
             "[Config]\nComBaud\xA3\xBD"
             "9600\n");
     },
     kExitOk,
     0,
     {{"config.ini", "WARN",
       "line 2 'ComBaud＝9600' has full-width characters (＝): the host's INI reader sees no "
       "key=value in it",
       "write it in ASCII, as ComBaud=9600"},
      {"setting [Config] ComBaud", "OK", "115200 (default)", ""}}},
    {"SectionInFullWidthBrackets",
     [](DeviceWorkspace& site) {
         site.writeConfig(
             "\xA1\xBE"
             "Config\xA1\xBF\nComBaud=9600\n");
     },
     kExitOk,
     0,
     {{"config.ini", "WARN",
       "line 1 '【Config】' has full-width characters (【 】): the host's INI reader sees no "
       "[section] in it",
       "write it in ASCII, as [Config]"},
      {"config.ini", "WARN", "line 2 'ComBaud=9600' stands before any [section]", ""}}},
    {"DuplicateKey",
     [](DeviceWorkspace& site) { site.writeConfig("[Config]\nComBaud=9600\nComBaud=115200\n"); },
     kExitOk,
     0,
     {{"config.ini", "WARN", "line 3 ComBaud again: the first, on line 2, counts",
       "delete line 3 (or line 2, if the value of line 3 is the one meant)"}}},
    {"MistypedKey",
     [](DeviceWorkspace& site) { site.writeConfig("[Config]\nComBuad=9600\nBeeptme=5\n"); },
     kExitOk,
     0,
     {{"config.ini", "WARN", "line 2 [Config] ComBuad is not a setting of this reader",
       "the reader's key nearest to it is ComBaud: write the line as ComBaud=9600"},
      {"config.ini", "WARN", "line 3 [Config] Beeptme is not a setting of this reader",
       "nearest to it is BeepTime"}}},
    // [port] fix: only the ports written are tried, so the search's advice is wrong.
    {"FixedPortWithoutReader",
     [](DeviceWorkspace& site) { site.writeConfig("[Config]\nComPort=3\n[port]\nfix=3\n"); },
     kExitInitFailed,
     130,
     {{"initialisation", "FAIL", "message 130: only COM3 was tried, because [port] fix is set",
       "run vorn-host ports"}}},
    // The log
    {"LogIsAFolder",
     [](DeviceWorkspace& site) {
         site.writeConfig("[log]\nlevel=2\n");
         std::filesystem::create_directory(site.deviceDirectory() / "vorn.log");
     },
     kExitOk,
     0,
     {{"log", "WARN", "vorn.log is a folder, not a file: no log is written",
       "remove or rename it"}}},
    // No file can be made in the device folder, as on a read-only volume:
    // refused by the file hook, which holds for root too.
    {"DeviceFolderNotWritable",
     [](DeviceWorkspace& site) {
         site.writeConfig("[log]\nlevel=2\n");
         platform::setFileRefusal(
             [folder = site.folder()](platform::FileCall call, const std::string& path) {
                 return call == platform::FileCall::OpenForAppend &&
                        std::filesystem::path(path).parent_path().filename() == folder;
             });
     },
     kExitOk,
     0,
     {{"log", "WARN", "level 2 is set, but <device> is not writable: no log is written",
       "let the host's user write to the device folder"},
      {"img folder", "OK", "writable", ""}}},
    // Folders
    {"ImgIsAFile",
     [](DeviceWorkspace& site) {
         std::filesystem::remove_all(site.imgDirectory());
         writeFile(site.imgDirectory(), "a file, not a folder");
     },
     kExitInitFailed,
     0,
     {{"img folder", "FAIL", "is a file, not a folder: identity photos cannot be handed over",
       "create the folder img"}}},
    // Started in a folder that is no host folder, without --root: a device
    // folder made there would be a second tree.
    {"StartedElsewhere",
     [](DeviceWorkspace& site) {
         std::filesystem::create_directories(site.root() / "elsewhere" / "start");
         platform::changeDirectory(systemPath(site.root() / "elsewhere" / "start"));
     },
     kExitInitFailed,
     43,
     {{"device folder", "FAIL", "not found", "start-in folder (起始位置)"},
      {"device folder", "FAIL", "not found", "with --root"}}},
    // A host folder whose hardware\ lacks this device.
    {"DeviceFolderMissing",
     [](DeviceWorkspace& site) {
         std::filesystem::rename(site.deviceDirectory(),
                                 site.deviceDirectory().parent_path() / "OTHER");
     },
     kExitInitFailed,
     43,
     {{"device folder", "FAIL", "not found", "with --folder"}}},
    // The next read of that card cannot move its photo over a folder.
    {"EarlierPhotoNameTakenByAFolder",
     [](DeviceWorkspace& site) {
         std::filesystem::create_directories(site.resolve(kIdentityPhotoName) / "x");
     },
     kExitInitFailed,
     0,
     {{"img folder", "OK", "writable", ""},
      {"img folder", "FAIL", "named as a card's photo, which no read can replace: 1",
       "remove the folders"}}},
    // vorn-host started in the package's tools folder, without --root.
    {"RunFromTools",
     [](DeviceWorkspace& site) {
         std::filesystem::create_directory(site.root() / "tools");
         platform::changeDirectory(systemPath(site.root() / "tools"));
     },
     kExitInitFailed,
     43,
     {{"device folder", "FAIL", "not found", "run with --root <root>"}}},
};

INSTANTIATE_TEST_SUITE_P(Sites, BrokenSiteTest, ::testing::ValuesIn(kBrokenSites),
                         [](const auto& info) { return std::string(info.param.name); });

// The doctor judges the library on its own: for a library without any one
// entry, it passes the library exactly when the plug-in's initialisation
// binds it.
class MissingEntryDoctorTest : public DoctorTest,
                               public ::testing::WithParamInterface<const char*> {};

TEST_P(MissingEntryDoctorTest, PassesTheLibraryExactlyWhenThePluginBindsIt) {
    workspace.installReader(std::string("without_") + GetParam());
    last = run({"--json", "doctor"});
    // The closing object, after one line per check.
    const std::string closing = last.out.substr(last.out.rfind('\n', last.out.size() - 2) + 1);
    const Json report = Json::parse(closing, nullptr, false);
    const auto passed = [&report](const std::string& check) {
        const std::vector<Json> lines = checksNamed(report, check);
        return !lines.empty() && std::all_of(lines.begin(), lines.end(), [](const Json& line) {
            return line["status"] != "FAIL";
        });
    };
    EXPECT_EQ(passed("ThirdInOne.dll"), passed("initialisation")) << last.out;
}

INSTANTIATE_TEST_SUITE_P(EachEntry, MissingEntryDoctorTest,
                         ::testing::ValuesIn(vendor::kEntryNames),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace vorn_test

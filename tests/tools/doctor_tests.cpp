// vorn-host doctor end to end: a good site, one in a folder with a Chinese
// name, one table of broken sites (a wrong ThirdInOne.dll, the tracing
// library, config.ini in another encoding or shape, folders), a garbled
// config.ini and no reader on any port.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include "hardware_vorn/connection/reader_settings.h"
#include "host/hardware.h"
#include "host_program_fixture.h"
#include "platform/platform.h"
#include "platform/system_profile.h"
#include "platform/tooling.h"
#include "sample_cards.h"
#include "vendor/vrn_api.h"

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

// A folder or file under the host folder (the current one), the host folder
// itself when relative is empty, as doctor prints it: UTF-8, with this
// platform's separators.
std::string shownInHost(const std::filesystem::path& relative = {}) {
    std::filesystem::path path =
        std::filesystem::u8path(platform::systemToUtf8(platform::currentDirectory()));
    if (!relative.empty()) path /= relative;
    return path.make_preferred().u8string();
}

const std::string kAllEntriesFound =
    "all " + std::to_string(vendor::kEntryCount) + " entries found";

class DoctorTest : public HostProgramTest {
  protected:
    DoctorTest() { std::filesystem::create_directories(workspace.imgDirectory()); }

    Json doctor(int expectedStatus) { return runJson({"doctor"}, expectedStatus); }
};

TEST_F(DoctorTest, GoodSitePassesEveryCheckAndOpensThePort) {
    workspace.writeConfig("[Config]\nComBaud=9600\n");
    const Json report = doctor(kExitOk);
    EXPECT_EQ(report["command"], "doctor");
    EXPECT_EQ(report["ok"], true);
    EXPECT_EQ(report["failures"], 0);
    EXPECT_EQ(report["warnings"], 0);
    for (const Json& line : report["checks"]) EXPECT_EQ(line["status"], "OK") << line.dump();

    const std::string config = shownInHost("hardware/VORN/config.ini");
    EXPECT_FALSE(checkWith(report, "root folder", shownInHost()).is_null());
    EXPECT_FALSE(checkWith(report, "device folder", shownInHost("hardware/VORN")).is_null());
    EXPECT_FALSE(checkWith(report, "config.ini", config).is_null());
    EXPECT_FALSE(checkWith(report, "img folder", "writable").is_null());
    EXPECT_FALSE(checkWith(report, "ThirdInOne.dll", kAllEntriesFound).is_null());
    EXPECT_FALSE(checkWith(report, "initialisation", "USB port 1 (1001) opened").is_null());

    // Every setting in effect, with where it comes from.
    ASSERT_EQ(report["settings"].size(), std::size(vorn::kSettings));
    for (const Json& setting : report["settings"]) {
        if (setting["key"] == "ComBaud") {
            EXPECT_EQ(setting["value"], 9600);
            EXPECT_EQ(setting["text"], "9600");
            EXPECT_EQ(setting["source"], config);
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

// --- the root folder's name -----------------------------------------------------

// Set by the run that must have this code page (the win32 run under
// LANG=zh_CN.UTF-8).
constexpr const char* kWantedCodePage = "VORN_TEST_CODE_PAGE";

struct RootCase {
    const char* name;
    const char* rootName;  // UTF-8
};

void PrintTo(const RootCase& c, std::ostream* os) { *os << c.name; }

// A name that the system cannot hold is not even made: wine in the C locale
// cannot write it to the disk.
class SiteFolderTest : public HostProgramTest, public ::testing::WithParamInterface<RootCase> {
  protected:
    SiteFolderTest()
        : HostProgramTest(heldBySystem(GetParam().rootName) ? GetParam().rootName : "") {}
};

// Sites in China often live in folders with Chinese names (D:\一卡通\): the
// system gives that folder in its own form, the plug-in's paths under it are
// its own, and what is printed is UTF-8.
TEST_P(SiteFolderTest, DoctorPassesTheGoodSiteAndTheReadLandsThePhoto) {
    const std::string name = GetParam().rootName;
    const char* wanted = std::getenv(kWantedCodePage);
    if (wanted != nullptr && std::to_string(platform::systemCodePage()) != wanted) {
        GTEST_SKIP() << "this run needs code page " << wanted << " but has "
                     << platform::systemCodePage()
                     << ": the zh_CN.UTF-8 locale is missing (localedef -i zh_CN -f UTF-8 "
                        "zh_CN.UTF-8)";
    }
    if (!heldBySystem(name)) {
        GTEST_SKIP() << "code page " << platform::systemCodePage() << " cannot hold " << name
                     << "; the run under code page 936 (LANG=zh_CN.UTF-8) tests it";
    }
    std::filesystem::create_directories(workspace.imgDirectory());
    useCards(kIdentityScenario);
    const std::string root = systemPath(workspace.root());
    ASSERT_TRUE(platform::changeDirectory(systemPath(workspace.root().parent_path())));

    const Json report = runJson({"--root", root, "doctor"}, kExitOk);
    ASSERT_TRUE(isUtf8(last.out));
    EXPECT_EQ(report["failures"], 0);
    EXPECT_EQ(report["warnings"], 0) << report["checks"].dump(1);
    for (const Json& line : report["checks"]) EXPECT_EQ(line["status"], "OK") << line.dump();
    const std::string shownRoot = platform::systemToUtf8(root);
    EXPECT_TRUE(contains(shownRoot, name)) << shownRoot;
    EXPECT_EQ(checksNamed(report, "root folder").at(0)["detail"], shownRoot);
    for (const char* check : {"device folder", "config.ini", "img folder", "ThirdInOne.dll"}) {
        EXPECT_FALSE(checkWith(report, check, shownRoot).is_null()) << check << "\n"
                                                                    << report["checks"].dump(1);
    }

    last = run({"--root", root, "doctor"});
    EXPECT_EQ(last.status, kExitOk);
    EXPECT_TRUE(isUtf8(last.out));
    EXPECT_TRUE(contains(last.out, "OK    root folder: " + shownRoot + "\n")) << last.out;

    const Json read = runJson({"--root", root, "read", "--type", "id"}, kExitOk);
    EXPECT_EQ(read["photo_exists"], true);
    EXPECT_EQ(readFile(workspace.resolve(kIdentityPhotoName)).substr(0, 2), "BM");
}

INSTANTIATE_TEST_SUITE_P(Roots, SiteFolderTest,
                         ::testing::Values(RootCase{"Plain", "site"},
                                           RootCase{"Chinese", "一卡通"}),
                         [](const auto& info) { return std::string(info.param.name); });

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
    // The option given is the one to mend; none other was passed.
    const std::string advice = report["checks"][0]["advice"];
    EXPECT_TRUE(contains(advice, "with --root")) << advice;
    EXPECT_TRUE(contains(advice, "start-in folder (起始位置)")) << advice;
    EXPECT_FALSE(contains(advice, "--translations")) << advice;
    EXPECT_TRUE(workspace.trace().empty());
}

// A root whose full path is longer than the system lets a program enter is
// named with its length, whether or not it exists.
TEST_F(DoctorTest, RootFolderTooLongToEnterSaysItsLength) {
    const std::string root(platform::longestFolderPath() + 10, 'x');
    const Json report = runJson({"--root", root, "doctor"}, kExitInitFailed);
    ASSERT_EQ(report["checks"].size(), 1u);
    EXPECT_TRUE(contains(report["checks"][0]["detail"],
                         "characters long, and this system's "
                         "programs enter folders of at most " +
                             std::to_string(platform::longestFolderPath())))
        << report.dump();
    EXPECT_TRUE(contains(report["checks"][0]["advice"], "move the host folder to a shorter path"))
        << report.dump();
}

// A host folder that the host can enter, but whose library's full path is
// longer than the system's calls take: the plug-in opens the library by its
// relative path and finds it, so doctor must too (Windows only: elsewhere no
// such folder can be entered).
TEST_F(DoctorTest, LibraryPathTooLongForTheSystemIsCheckedAsThePluginOpensIt) {
    if (platform::longestFilePath() > 1000) {
        GTEST_SKIP() << "paths of " << platform::longestFilePath() << " characters";
    }
    const std::size_t tail = std::string("\\hardware\\VORN\\ThirdInOne.dll").size();
    const std::size_t rootLength = platform::longestFilePath() - tail + 5;
    // In characters, as the system counts them: the root may be 一卡通.
    std::size_t here = 0;
    for (char c : shownInHost()) here += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    ASSERT_LT(here + 2, rootLength);
    const std::filesystem::path root = workspace.root() / std::string(rootLength - here - 1, 'x');
    std::filesystem::create_directories(root);
    std::filesystem::copy(workspace.root() / "hardware", root / "hardware",
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(root / "img");
    ASSERT_TRUE(platform::changeDirectory(systemPath(root)));

    const Json report = doctor(kExitOk);
    EXPECT_FALSE(checkWith(report, "ThirdInOne.dll",
                           "characters long, and this system's "
                           "programs open files of at most")
                     .is_null())
        << report["checks"].dump(1);
    EXPECT_FALSE(checkWith(report, "ThirdInOne.dll", "all 11 entries found").is_null());
    EXPECT_FALSE(checkWith(report, "initialisation", "opened").is_null());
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

// A text in UTF-16 with its byte-order mark, as Notepad saves "Unicode";
// the text is ASCII.
std::string utf16(const std::string& ascii, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char c : ascii) {
        bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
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

void replaceReader(DeviceWorkspace& site, const std::string& bytes) {
    writeFile(site.deviceDirectory() / "ThirdInOne.dll", bytes);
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
    {"setting [Config] RestTime", "-5 (config.ini): a negative pause is 0 ms"},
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

// The rules' claims come from the plug-in's tables in English; doctor's text
// shows them in the chosen language, with their values (its JSON stays
// English).
TEST_F(DoctorTest, TheSettingRulesClaimsAreShownInChinese) {
    workspace.writeConfig(kGarbledConfig);
    last = run({"--lang", "zh", "doctor"});
    EXPECT_EQ(last.status, kExitOk) << last.err;
    for (const char* claim : {"300（config.ini）：只有低字节有效，按 44 蜂鸣",
                              "17（config.ini）不在 0..16 之内：COM 端口搜索从端口 1 开始"}) {
        EXPECT_TRUE(contains(last.out, claim)) << claim << "\n" << last.out;
    }
}

// An earlier read's photo kept read-only, or held open as a picture viewer
// holds it: where the system's file move refuses to replace it (Windows),
// the next read of that card keeps the old photo, and doctor says so before
// a card is read. POSIX's rename replaces both.
TEST_F(DoctorTest, EarlierPhotosThatCannotBeReplacedFailWhereTheMoveRefusesThem) {
    struct Case {
        const char* what;
        const char* detail;
        const char* advice;
    };
    const Case cases[] = {
        {"read-only", "as they are read-only: 1", "attrib -r "},
        {"held open", "as another program holds them open: 1", "close the program"},
    };
    const auto photo = workspace.resolve(kIdentityPhotoName);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(photo, "BM an earlier read's photo");
        std::optional<std::ifstream> viewer;
        if (c.what == std::string("read-only")) {
            std::filesystem::permissions(photo, std::filesystem::perms::owner_read);
        } else {
            viewer.emplace(photo);
        }
#if defined(_WIN32)
        const Json report = doctor(kExitInitFailed);
        const Json line = checkWith(report, "img folder", c.detail);
        ASSERT_FALSE(line.is_null()) << report["checks"].dump(1);
        EXPECT_EQ(line["status"], "FAIL");
        EXPECT_TRUE(contains(line["advice"], c.advice)) << line.dump();
#else
        const Json report = doctor(kExitOk);
        EXPECT_TRUE(checkWith(report, "img folder", c.detail).is_null()) << report.dump(1);
#endif
        viewer.reset();
        std::filesystem::permissions(photo, std::filesystem::perms::owner_all);
        std::filesystem::remove(photo);
    }
}

// The search may take seconds per port with a real reader: the text says
// what is searched, and each port as the reader comes to it.
TEST_F(DoctorTest, TheInitialisationShowsEachPortOfTheSearchAsItIsTried) {
    workspace.writeScenario("port = 5\n");
    workspace.writeConfig("[Config]\nComPort=3\n");
    last = run({"doctor"});
    EXPECT_EQ(last.status, kExitOk) << last.err;
    std::string expected =
        "      the reader searches up to 30 ports at 115200 baud, one after another\n";
    for (int usb = 1; usb <= 16; ++usb) {
        expected += "      asking USB port " + std::to_string(usb) + " (" +
                    std::to_string(1000 + usb) + ")\n";
    }
    expected +=
        "      asking COM3\n      asking COM4\n      asking COM5\nOK    initialisation: COM5 "
        "opened\n";
    EXPECT_TRUE(contains(last.out, expected)) << last.out;

    workspace.writeConfig("[Config]\nComPort=3\n[port]\nfix=5\n");
    last = run({"--lang", "zh", "doctor"});
    EXPECT_TRUE(contains(last.out,
                         "设置了 [port] fix：读卡器以 115200 波特率尝试 COM3 和 COM5\n"
                         "      正在询问 COM3\n      正在询问 COM5\n"))
        << last.out;
    // One object per check in JSON: the steps are for people watching.
    for (const Json& line : runJsonLines({"doctor"}, kExitOk)) {
        EXPECT_TRUE(line.contains("check") || line.contains("checks")) << line.dump();
    }
}

// A library that is not bound asks for no port: nothing is announced.
TEST_F(DoctorTest, NoSearchIsAnnouncedWhenTheLibraryIsNotBound) {
    workspace.removeReader();
    last = run({"doctor"});
    EXPECT_FALSE(contains(last.out, "the reader searches")) << last.out;
}

// What the library is, in one sentence of the site's language, never a
// description glued into a frame.
TEST_F(DoctorTest, ALibraryOfAnotherKindIsSaidInOneChineseSentence) {
    replaceReader(workspace, "MZ? no, just text\n");
    last = run({"--lang", "zh", "doctor"});
    EXPECT_TRUE(
        contains(last.out, "ThirdInOne.dll 不是库：它既不是 Windows 文件，也不是 ELF 文件\n"))
        << last.out;
    EXPECT_FALSE(contains(last.out, "是 不是库")) << last.out;
}

TEST_F(DoctorTest, NoPortAnsweringFailsWithMessage130AndPointsToThePortScan) {
    workspace.writeConfig("[port]\nfix=1000\n");
    const Json report = doctor(kExitInitFailed);
    const Json fix = checkWith(report, "setting [port] fix", "no port is ever tried");
    ASSERT_FALSE(fix.is_null()) << report["checks"].dump(1);
    EXPECT_EQ(fix["status"], "WARN");
    const Json init = checkWith(report, "initialisation", "message 130");
    ASSERT_FALSE(init.is_null()) << report["checks"].dump(1);
    EXPECT_EQ(init["status"], "FAIL");
    EXPECT_TRUE(contains(init["advice"], "vorn-host ports")) << init.dump();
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
    const std::string log = shownInHost("hardware/VORN/vorn.log");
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

// The site kit through vorn-host: read --page and watch --page, doctor --fix
// and --write, and bundle, on the simulated reader's sites.
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <thread>

#include "host/hardware.h"
#include "host_program_fixture.h"
#include "platform/tooling.h"
#include "sample_cards.h"
#include "tools/vorn_host/host/vendor_scan.h"

namespace vorn_test {
namespace {

// Has to agree with the "40" that the watching test passes to --interval.
constexpr std::uint32_t kInterval = 40;

// Gives an empty string for a file that is not there, so a page that was never written fails the
// searches in it.
std::string contentOf(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// --- the card's page --------------------------------------------------------

class CardPageTest : public HostProgramTest {
  protected:
    CardPageTest() { std::filesystem::create_directories(workspace.imgDirectory()); }
};

TEST_F(CardPageTest, AnIdentityReadWritesItsFieldsAndPhotoOnThePage) {
    useCards(kIdentityScenario);
    const Json read = runJson({"read", "--type", "id", "--page", "card.html"}, kExitOk);
    const std::filesystem::path page = std::filesystem::current_path() / "card.html";
    // The page was asked for by a relative name, but the report gives its absolute path, in UTF-8.
    EXPECT_EQ(read["page"], platform::systemToUtf8(platform::absolutePath("card.html")));
    EXPECT_EQ(read["page_problem"], "");
    const std::string html = contentOf(page);
    // Most of the value checks run up to the next "<", so a value with something added at its end
    // does not match. The page's own words are expected in English, while the block with the
    // card's faces is marked as Chinese.
    for (const std::string& part :
         {std::string("<html lang=\"en\">"), std::string("<div class=\"faces\" lang=\"zh-CN\">"),
          std::string("id=\"name\">张三<"), std::string("id=\"address\">北京市东城区景山前街4号<"),
          std::string("id=\"identity-number\">") + kIdentityNumber + "<",
          std::string("data-width=\"102\" data-height=\"126\""),
          std::string("src=\"data:image/png;base64,"),
          std::string("id=\"port\">USB port 1 (1001)<"), std::string("id=\"status\">card read<")}) {
        EXPECT_TRUE(contains(html, part)) << part;
    }
}

TEST_F(CardPageTest, ANumberCardShowsItsNumberAndNoCardSaysSo) {
    useCards(kEmCard);
    // Run without JSON here, to check the lines that a person sees, the note on personal data
    // included.
    last = run({"read", "--type", "em", "--page", "em.html"});
    EXPECT_EQ(last.status, kExitOk) << last.err;
    EXPECT_TRUE(contains(last.out, "page: ")) << last.out;
    EXPECT_TRUE(contains(last.out, "(holds personal data)")) << last.out;
    const std::string em = contentOf("em.html");
    EXPECT_TRUE(contains(em, std::string("id=\"number\">") + kEmNumber + "<")) << em;
    EXPECT_TRUE(contains(em, "EM卡")) << em;

    // The second read goes to the same em.html, so it must replace the page: a number left from
    // the first card would still be found.
    useCards("");
    // Finding no card has its own exit status, yet the page is written all the same and gives the
    // number of tries.
    last = run({"read", "--type", "em", "--quiet", "--page", "em.html"});
    EXPECT_EQ(last.status, kExitNoCard);
    const std::string none = contentOf("em.html");
    EXPECT_FALSE(contains(none, kEmNumber));
    EXPECT_TRUE(contains(none, "no card after 1 try")) << none;
}

TEST_F(CardPageTest, NoPageIsWrittenUnlessAsked) {
    useCards(kIdentityScenario);
    last = run({"read", "--type", "id"});
    EXPECT_EQ(last.status, kExitOk) << last.err;
    // Walks the current folder and everything below it, so a page under any name or in any
    // subfolder would be found.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(".")) {
        EXPECT_NE(entry.path().extension(), ".html") << entry.path();
    }
}

TEST_F(CardPageTest, APageThatCannotBeWrittenIsSaidAndTheReadStands) {
    useCards(kEmCard);
    // The folder "missing" does not exist, so the page cannot be created. The card's number is
    // still reported and the exit status stays that of a good read; only page_problem tells of the
    // failure.
    const Json read = runJson({"read", "--type", "em", "--page", "missing/em.html"}, kExitOk);
    EXPECT_EQ(read["number"], kEmNumber);
    EXPECT_NE(read["page_problem"], "");
    // The same failure without JSON: the exit status is again that of success, and the message
    // goes to the error output.
    last = run({"read", "--type", "em", "--page", "missing/em.html"});
    EXPECT_EQ(last.status, kExitOk);
    EXPECT_TRUE(contains(last.err, "could not be written")) << last.err;
}

TEST_F(CardPageTest, AWatchedPageFollowsTheCards) {
    std::vector<std::string> seen;
    // Each pause keeps the page as the round before it left it, and only then changes the cards
    // for the next round. So pause 1 sees no card and lays one down, pause 2 sees its number and
    // takes it away, and pause 3 sees it gone and stops the watch.
    atPause(kInterval, [&](int n) {
        seen.push_back(contentOf("watch.html"));
        if (n == 1) useCards(kEmCard);
        if (n == 2) useCards("");
        // raise returns only after the signal's handler has run, so the interrupt is already noted
        // when the pause ends.
        if (n == 3) std::raise(SIGINT);
    });
    last = run({"poll", "--watch", "--interval", "40", "--page", "watch.html"});
    EXPECT_EQ(last.status, kExitInterrupted) << last.err;
    // Stops the test here if the count is off, since the lines below index three pages.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(contains(seen[0], "no card; watching since")) << seen[0];
    EXPECT_TRUE(contains(seen[1], std::string("id=\"number\">") + kEmNumber + "<")) << seen[1];
    EXPECT_TRUE(contains(seen[2], std::string("card ") + kEmNumber + " taken away")) << seen[2];
    for (const std::string& page : seen) {
        // While the watch runs, each page tells the browser to load it again; the final page must
        // not, or an ended watch would go on reloading.
        EXPECT_TRUE(contains(page, "<meta http-equiv=\"refresh\""));
    }
    const std::string ended = contentOf("watch.html");
    EXPECT_TRUE(contains(ended, "watch ended"));
    EXPECT_FALSE(contains(ended, "http-equiv=\"refresh\""));
}

// --- doctor --fix -------------------------------------------------------------

class ConfigFixTest : public HostProgramTest {
  protected:
    ConfigFixTest() { std::filesystem::create_directories(workspace.imgDirectory()); }

    std::filesystem::path device(const std::string& name) const {
        return workspace.deviceDirectory() / name;
    }
    // What the host stand-in reads from the suggested copy.
    std::int32_t suggested(const char* section, const char* key, int defaultValue) const {
        return static_cast<std::int32_t>(kelGetPrivateProfileInt(
            section, key, defaultValue, systemPath(device("config.suggested.ini"))));
    }
};

TEST_F(ConfigFixTest, SuggestsACopyThatTheHostReadsAsMeantAndChangesNothingElse) {
    // Holds four faults, one for each expected change: bare line feeds, full-width digits, a
    // second ComPort and full-width brackets around a section name.
    const std::string broken = platform::utf8ToCp936(
        "; 读卡器\n[Config]\nComBaud=１１５２００\nComPort=3\nComPort=5\n【port】\nfix=-1\n");
    workspace.writeConfig(broken);
    const Json report = runJson({"doctor", "--fix"}, kExitOk);
    const Json& fix = report["fix"];
    ASSERT_TRUE(fix.is_object()) << report.dump(1);
    EXPECT_EQ(fix["written"], false);
    EXPECT_EQ(fix["scan"], "");                           // the reader came up: no scan
    EXPECT_EQ(fix["changes"].size(), 4u) << fix.dump(1);  // line ends, digits, duplicate, brackets
    // The file is in code page 936 but the diff in the report is UTF-8, so the full-width digits
    // can be looked for as written here.
    EXPECT_TRUE(contains(fix["diff"], "-ComBaud=１１５２００\n")) << fix["diff"];
    EXPECT_TRUE(contains(fix["diff"], "+ComBaud=115200\n")) << fix["diff"];
    EXPECT_EQ(suggested("Config", "ComBaud", 0), 115200);
    // Of two equal keys the first one counts: 3 stays and 5 goes.
    EXPECT_EQ(suggested("Config", "ComPort", 0), 3);
    EXPECT_EQ(suggested("port", "fix", 0), -1);
    // The comment line survives the fix with its Chinese text intact, still in code page 936, and
    // gets the new line end.
    EXPECT_TRUE(
        contains(platform::cp936ToUtf8(contentOf(device("config.suggested.ini"))), "; 读卡器\r\n"));
    EXPECT_EQ(contentOf(device("config.ini")), broken);  // only --write touches it
}

// A number written otherwise than the host reads it: doctor's advice names
// the number the site meant, and the copy holds that same number, so that
// --write puts in place what doctor advised.
TEST_F(ConfigFixTest, TheCopyHoldsTheNumberThatDoctorAdvises) {
    struct Case {
        const char* key;
        std::string written;  // UTF-8
        std::int32_t meant;
    };
    const std::vector<Case> cases = {
        {"ComPort", "COM3", 3},         {"ComPort", "com4", 4},
        {"ComPort", "３", 3},           {"ComPort", "3 ;USB first", 3},
        {"ComBaud", "115,200", 115200}, {"ComBaud", "１１５２００", 115200},
        {"ComBaud", "9600x", 9600},     {"ComBaud", "fast", 115200},
        {"RestTimeOK", "1_000", 1000},  {"BeepTime", "30 0", 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.written);
        std::filesystem::remove(device("config.suggested.ini"));
        workspace.writeConfig(
            platform::utf8ToCp936("[Config]\r\n" + std::string(c.key) + "=" + c.written + "\r\n"));
        last = run({"--json", "doctor", "--fix"});
        const std::string closing = last.out.substr(last.out.rfind('\n', last.out.size() - 2) + 1);
        const Json report = Json::parse(closing, nullptr, false);
        ASSERT_TRUE(report.is_object()) << last.out;
        std::string advice;
        for (const Json& line : report["checks"]) {
            if (line["check"] == std::string("setting [Config] ") + c.key) advice = line["advice"];
        }
        const std::string example = std::string(c.key) + "=" + std::to_string(c.meant);
        EXPECT_TRUE(contains(advice, "e.g. " + example)) << advice;
        EXPECT_EQ(suggested("Config", c.key, -7), c.meant) << report["fix"].dump(1);
        EXPECT_TRUE(contains(report["fix"]["diff"], "+" + example + "\n")) << report["fix"].dump(1);
    }
}

TEST_F(ConfigFixTest, WithNoReaderAnsweringItGoesByThePortScan) {
    struct Case {
        const char* what;
        std::string scenario;
        std::string config;
        const char* section;
        const char* key;
        std::int32_t meant;
    };
    // In each row the scenario says where the simulated reader answers, the config points
    // somewhere else, and the last value is what the suggestion must say. In the first the reader
    // talks at 9600 while the config says 115200; in the second it is on 1002 while the config
    // fixes 1005.
    const std::vector<Case> cases = {
        {"a baud no port answers", "port = 1001\nbaud = 9600\n", "[Config]\nComBaud=115200\n",
         "Config", "ComBaud", 9600},
        {"a fixed port where the reader is not", "port = 1002\n", "[port]\nfix=1005\n", "port",
         "fix", 1002},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        workspace.writeScenario(c.scenario);
        workspace.writeConfig(c.config);
        // The exit status still tells of the failed start, because config.ini itself is unchanged
        // and only a copy was suggested.
        const Json report = runJson({"doctor", "--fix"}, kExitInitFailed);
        EXPECT_TRUE(contains(report["fix"]["scan"], "answered on")) << report["fix"].dump(1);
        EXPECT_EQ(suggested(c.section, c.key, 0), c.meant);
        // In Chinese too: the failed initialisation is known by its
        // translated name.
        std::filesystem::remove(device("config.suggested.ini"));
        // The copy from the English run has just been deleted, so the value read after this can
        // only come from the Chinese one.
        last = run({"--lang", "zh", "doctor", "--fix"});
        EXPECT_EQ(last.status, kExitInitFailed) << last.err;
        EXPECT_EQ(suggested(c.section, c.key, 0), c.meant) << last.out;
        // The copy in place, the doctor finds the reader.
        workspace.writeConfig(contentOf(device("config.suggested.ini")));
        runJson({"doctor"}, kExitOk);
    }
}

// The scan asks first at the baud the site meant, which the copy writes:
// with a real reader each baud that finds nothing costs every port's
// timeout.
TEST_F(ConfigFixTest, TheScanAsksFirstAtTheBaudTheSiteMeant) {
    workspace.writeScenario("port = 1001\nbaud = 115200\n");
    workspace.writeConfig("[Config]\nComBaud=115,200\n");
    const Json report = runJson({"doctor", "--fix"}, kExitInitFailed);
    EXPECT_EQ(report["fix"]["scan"], "115200 baud: answered on USB port 1 (1001)")
        << report["fix"].dump(1);
    EXPECT_EQ(suggested("Config", "ComBaud", 0), 115200);
}

// An interrupt while the ports are scanned at the first baud: the scan
// stops there, and the fix names that baud alone, not the bauds it never
// tried. The interrupt comes from another thread once the scan's first
// calls are in the reader's trace; each call stays long in the reader, so
// the scan is still at its first baud then.
TEST_F(ConfigFixTest, AnInterruptedScanNamesOnlyTheBaudItTried) {
    constexpr std::size_t kInitialisationCalls = 2;
    constexpr std::size_t kScanCallsBeforeTheInterrupt = 3;
    constexpr std::size_t kPortsOfABaud = 32;  // 16 USB and 16 COM ports
    // Answering nowhere, the reader is looked for at every baud; a fixed
    // port keeps the doctor's initialisation to two calls.
    workspace.writeScenario("port = 0\ncall_ms = 50\n");
    workspace.writeConfig("[Config]\nComPort=3\nComBaud=115200\n[port]\nfix=1005\n");
    const auto initCalls = [this] {
        std::vector<std::string> calls;
        for (const std::string& line : workspace.trace()) {
            if (line.rfind("VRN_Init(", 0) == 0) calls.push_back(line);
        }
        return calls;
    };
    std::atomic<bool> done{false};
    std::thread interrupter([&] {
        while (!done && initCalls().size() < kInitialisationCalls + kScanCallsBeforeTheInterrupt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!done) std::raise(SIGINT);
    });
    last = run({"--json", "doctor", "--fix"});
    done = true;
    interrupter.join();

    const std::string said = last.out;
    EXPECT_TRUE(contains(said, "115200 baud")) << said;
    for (const std::int32_t baud : vorn_host::kReaderBauds) {
        if (baud == 115200) continue;
        EXPECT_FALSE(contains(said, std::to_string(baud) + " baud")) << said;
    }
    // Stopped at the port it was at, not at the end of the baud's ports.
    const std::vector<std::string> calls = initCalls();
    EXPECT_LT(calls.size(), kInitialisationCalls + kPortsOfABaud);
    for (const std::string& call : calls) {
        EXPECT_NE(call.find(",115200)"), std::string::npos) << call;
    }
}

TEST_F(ConfigFixTest, WriteKeepsEveryEarlierBackup) {
    const std::string broken = "[Config]\nComPort=3\nComPort=4\n";
    workspace.writeConfig(broken);
    // Takes the first backup name, so the new backup has to go to config.ini.bak.1.
    std::ofstream(device("config.ini.bak"), std::ios::binary) << "an older backup";
    const Json report = runJson({"doctor", "--fix", "--write"}, kExitOk);
    EXPECT_EQ(report["fix"]["written"], true) << report["fix"].dump(1);
    EXPECT_EQ(report["fix"]["backup"],
              platform::systemToUtf8(systemPath(absolute(device("config.ini.bak.1")))));
    EXPECT_EQ(contentOf(device("config.ini.bak")), "an older backup");
    EXPECT_EQ(contentOf(device("config.ini.bak.1")), broken);
    // The second ComPort is gone and the line ends are CR LF, which also leaves the next run
    // nothing to do.
    EXPECT_EQ(contentOf(device("config.ini")), "[Config]\r\nComPort=3\r\n");

    // Again: nothing left to change, nothing replaced.
    const Json again = runJson({"doctor", "--fix", "--write"}, kExitOk);
    // Having nothing to change still exits with success; written is false and the problem field
    // gives the reason.
    EXPECT_EQ(again["fix"]["written"], false);
    EXPECT_TRUE(contains(again["fix"]["problem"], "needs no change"));
    // No further backup either: a repeated run must not pile up copies of an unchanged file.
    EXPECT_FALSE(std::filesystem::exists(device("config.ini.bak.2")));
}

TEST_F(ConfigFixTest, WriteNeedsFix) {
    last = run({"doctor", "--write"});
    // Without --fix there is no new text to write, so the option by itself is a usage error.
    EXPECT_EQ(last.status, kExitUsage);
}

// --- bundle -------------------------------------------------------------------

// Every data: link's bytes, decoded. Found by plain search: a std::regex over
// a long base64 run recurses once a character and overflows the stack.
std::vector<std::string> carriedFiles(const std::string& page) {
    // A character's position in this string is its six-bit value: A is 0, a is 26, / is 63.
    const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const std::string opening = "href=\"data:";
    const std::string marker = ";base64,";
    std::vector<std::string> files;
    for (std::size_t at = page.find(opening); at != std::string::npos;
         at = page.find(opening, at + opening.size())) {
        const std::size_t end = page.find('"', at + opening.size());
        // The search runs on past this link, so the marker it finds may belong to a later one. A
        // marker beyond the closing quote means that this link is not base64, and it is skipped.
        const std::size_t base64 = page.find(marker, at);
        if (end == std::string::npos || base64 == std::string::npos || base64 > end) continue;
        std::string bytes;
        unsigned value = 0;
        int bits = 0;
        // Stops at the padding or the closing quote; the bits left over at that point are fewer
        // than a byte and are dropped.
        for (std::size_t i = base64 + marker.size(); i < end && page[i] != '='; ++i) {
            // Six bits go in at the low end and a byte comes out once eight are there. For "TVo=":
            // T is 19 and V is 21, which makes 1237 with 12 bits, and 1237 >> 4 is 77, "M". With
            // o, 40, it is 79208 with 10 bits, and 79208 >> 2 has the low byte 90, "Z". On long
            // input the value overflows, which is harmless: it is unsigned, and only its lowest 12
            // bits are used.
            value = value << 6 | static_cast<unsigned>(digits.find(page[i]));
            bits += 6;
            if (bits >= 8) {
                bits -= 8;
                bytes += static_cast<char>(value >> bits & 0xFF);
            }
        }
        files.push_back(bytes);
    }
    return files;
}

// The bytes of the file that the page carries under that download name;
// nullopt when it carries none.
std::optional<std::string> carriedFile(const std::string& page, const std::string& name) {
    const std::size_t link = page.find("download=\"" + name + "\" href=\"data:");
    if (link == std::string::npos) return std::nullopt;
    const std::vector<std::string> files = carriedFiles(page.substr(link));
    if (files.empty()) return std::nullopt;
    return files.front();
}

class BundleTest : public HostProgramTest {
  protected:
    BundleTest() { std::filesystem::create_directories(workspace.imgDirectory()); }

    // Nothing of the sample person is in the page or any file it carries,
    // in UTF-8 or in code page 936.
    void expectNoCardData(const std::string& page) {
        // The files have to be decoded first, since base64 would hide a number or a name from a
        // plain search of the page.
        std::vector<std::string> texts = carriedFiles(page);
        texts.push_back(page);
        const std::vector<std::string> fields = identityFieldsUtf8();
        for (const std::string& secret :
             {std::string(kIdentityNumber), fields[0], fields[5], std::string(kEmNumber)}) {
            for (const std::string& text : texts) {
                EXPECT_FALSE(contains(text, secret)) << secret;
                // A file carried byte for byte may be in code page 936, where a Chinese field has
                // other bytes than in UTF-8. For plain digits both searches are the same.
                EXPECT_FALSE(contains(text, platform::utf8ToCp936(secret))) << secret;
            }
        }
    }
};

TEST_F(BundleTest, AGoodSiteAfterReadsCarriesItsFilesAndNoCardData) {
    // Both cards are in one scenario, so the identity read and the EM read below each find theirs.
    useCards(kIdentityScenario + kEmCard);
    workspace.writeConfig("[Config]\nComBaud=115200\n[log]\nlevel=3\n");
    last = run({"read", "--type", "id"});
    ASSERT_EQ(last.status, kExitOk) << last.err;
    last = run({"read", "--type", "em"});
    ASSERT_EQ(last.status, kExitOk) << last.err;
    // The reads come before the bundle to give it a log. Without one, the search for card data at
    // the end would prove little.
    ASSERT_TRUE(std::filesystem::exists(workspace.deviceDirectory() / "vorn.log"));

    const Json done = runJson({"bundle", "--output", "support.html"}, kExitOk);
    EXPECT_EQ(done["file"], platform::systemToUtf8(platform::absolutePath("support.html")));
    const std::string page = contentOf("support.html");
    for (const char* part :
         {"doctor: 0 failures", "ports at 115200 baud: answered on USB port 1", "vorn-host ",
          "<summary>doctor</summary>", "<summary>doctor (JSON)</summary>",
          "<summary>ports</summary>", "download=\"config.ini\"", "download=\"vorn.log\"",
          "ThirdInOne.dll", "hardware_VORN"}) {
        EXPECT_TRUE(contains(page, part)) << part;
    }
    const std::vector<std::string> files = carriedFiles(page);
    // The whole file must match, bare line feeds included: a bundle carries config.ini as it is
    // and applies none of the fixes.
    EXPECT_NE(std::find(files.begin(), files.end(), "[Config]\nComBaud=115200\n[log]\nlevel=3\n"),
              files.end());
    expectNoCardData(page);
}

TEST_F(BundleTest, ASiteWhoseReaderCannotBeBroughtUpStillGetsItsFile) {
    // With the reader gone the bundle still succeeds; the failure is told inside the page, where
    // the ports are marked as not asked.
    workspace.removeReader();
    last = run({"bundle"});
    EXPECT_EQ(last.status, kExitOk) << last.err;
    // The match holds iterators into last.out and no text of its own, so last must not be assigned
    // again while where is in use. No --output was given, so the file's name, with its eight and
    // six digits, has to be taken from the printed line.
    const std::smatch where = [&] {
        std::smatch m;
        std::regex_search(
            last.out, m,
            std::regex("bundle: written to (.*vorn-support-[0-9]{8}-[0-9]{6}\\.html)"));
        return m;
    }();
    // Must come before where[1] is used, which is an empty string when nothing matched.
    ASSERT_FALSE(where.empty()) << last.out;
    const std::string page = contentOf(std::filesystem::u8path(where[1].str()));
    // On failure only the start of the page is printed, as the whole of it carries entire files in
    // base64.
    EXPECT_TRUE(contains(page, "FAIL ThirdInOne.dll")) << page.substr(0, 2000);
    EXPECT_TRUE(contains(page, "ports: not asked")) << page.substr(0, 2000);
    expectNoCardData(page);
}

TEST_F(BundleTest, BehindTheTracingLibraryItDescribesTheRealOneToo) {
    const std::filesystem::path device = workspace.deviceDirectory();
    // The real library has to be moved away first: copy_file does not overwrite, it throws when
    // the target exists.
    std::filesystem::rename(device / "ThirdInOne.dll", device / "ThirdInOne.real.dll");
    std::filesystem::copy_file(binDirectory() / "tracing" / "ThirdInOne.dll",
                               device / "ThirdInOne.dll");
    last = run({"bundle", "--output", "support.html"});
    EXPECT_EQ(last.status, kExitOk) << last.err;
    const std::string page = contentOf("support.html");
    // Both libraries are looked for: the real one under its new name, and the one in its place
    // recognised as the tracing library.
    EXPECT_TRUE(contains(page, "ThirdInOne.real.dll: ")) << page.substr(0, 3000);
    EXPECT_TRUE(contains(page, "it is the tracing library")) << page.substr(0, 3000);
}

TEST_F(BundleTest, ARootThatIsNotThereIsSaidInTheFile) {
    // The output is a relative name, so the page is written to the current folder and does not
    // depend on the missing root.
    last = run({"--root", "no-such-folder", "bundle", "--output", "support.html"});
    EXPECT_EQ(last.status, kExitOk) << last.err;
    const std::string page = contentOf("support.html");
    EXPECT_TRUE(contains(page, "host: ")) << page.substr(0, 2000);
    // Either line will do, as long as the page itself names a failure for the root folder or the
    // host.
    EXPECT_TRUE(contains(page, "FAIL root folder") || contains(page, "FAIL host"))
        << page.substr(0, 3000);
}

// Support's scripts read one set of keys and texts: the JSON that the file
// carries is what --json prints, whatever the site's language; the text
// stays in the site's language.
TEST_F(BundleTest, ItsJsonIsEnglishWhateverTheSitesLanguage) {
    workspace.removeReader();  // a failure, so that doctor words a finding
    const std::string english = run({"--json", "doctor"}).out;
    const std::string version = run({"--json", "--version"}).out;
    const std::string ports = run({"--json", "ports"}).out;
    const std::pair<const char*, const char*> languages[] = {{"zh", "失败"}, {"en", "FAIL"}};
    for (const auto& [language, failed] : languages) {
        last = run({"--lang", language, "bundle", "--output", "support.html"});
        ASSERT_EQ(last.status, kExitOk) << last.err;
        const std::string page = contentOf("support.html");
        const std::optional<std::string> json = carriedFile(page, "doctor.json");
        const std::optional<std::string> text = carriedFile(page, "doctor.txt");
        ASSERT_TRUE(json && text) << page.substr(0, 2000);
        EXPECT_EQ(*json, english) << language;
        EXPECT_TRUE(contains(*text, failed)) << *text;
        EXPECT_EQ(carriedFile(page, "version.json").value_or(""), version) << language;
        EXPECT_EQ(carriedFile(page, "ports.json").value_or(""), ports) << language;
    }
}

// The log's photo names keep part of the identity number; the note above
// the log says exactly which part, and what the log holds bears it out.
TEST_F(BundleTest, ItsNoteSaysWhatStaysOfAnIdentityNumberInTheLog) {
    useCards(kIdentityScenario);
    workspace.writeConfig("[Config]\nComBaud=115200\n[log]\nlevel=2\n");
    ASSERT_EQ(run({"read", "--type", "id"}).status, kExitOk);
    last = run({"bundle", "--output", "support.html"});
    ASSERT_EQ(last.status, kExitOk) << last.err;
    const std::string page = contentOf("support.html");
    const std::optional<std::string> log = carriedFile(page, "vorn.log");
    ASSERT_TRUE(log) << page.substr(0, 2000);
    const std::string number = kIdentityNumber;
    const std::string logged = number.substr(0, 6) + std::string(number.size() - 8, '*') +
                               number.substr(number.size() - 2);
    EXPECT_TRUE(contains(*log, logged)) << *log;
    EXPECT_TRUE(contains(page, "numbers of eight digits or more are shown as #")) << page;
    EXPECT_TRUE(contains(page,
                         "keeps the first 6 and the last 2 characters of the identity "
                         "number and shows each other one as *"));
}

}  // namespace
}  // namespace vorn_test

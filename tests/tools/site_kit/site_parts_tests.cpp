// The support page's parts from the site: its files byte for byte, shown in
// UTF-8, what is missing said, and the system's facts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/tooling.h"
#include "tools/vorn_host/bundle/site_parts.h"
#include "tools/vorn_host/translations/translation.h"

namespace {

namespace bundle = vorn_host::bundle;

TEST(SiteParts, CarriesTheSiteFilesAndSaysWhatIsMissing) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() /
        ("vorn-site-parts-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::remove_all(root);
    const std::filesystem::path device = root / "hardware" / "VORN";
    std::filesystem::create_directories(device);
    // Stored in code page 936, so the part's raw bytes and its UTF-8 text differ and each can be
    // checked by itself.
    const std::string config = platform::utf8ToCp936("; 读卡器\r\n[Config]\r\nComPort=3\r\n");
    std::ofstream(device / "config.ini", std::ios::binary) << config;
    // The long number in the photo's name must not come through: the part is expected to say
    // P#.bmp instead.
    std::string log = "photo-moved name=img\\P11010519491231002X.bmp\n";
    // With the photo line this makes 401 lines, more than the shown text holds.
    for (int i = 1; i <= 400; ++i) log += "line " + std::to_string(i) + "\n";
    std::ofstream(device / "vorn.log", std::ios::binary) << log;
    // Two bytes are enough, and they give the size that the folder listing is checked for below.
    std::ofstream(device / "ThirdInOne.dll", std::ios::binary) << "MZ";
    std::ofstream(root / "host.exe", std::ios::binary) << "MZ";
    std::ofstream(root / "readme.txt", std::ios::binary) << "";

    const auto parts =
        bundle::siteParts({root.string(), device.string(), (device / "config.ini").string()});
    // The parts come in a fixed order, which the indexes below rely on: config.ini, vorn.log,
    // vorn.old.log, the root's listing, the device folder's listing, the system's facts.
    ASSERT_EQ(parts.size(), 6u);
    EXPECT_EQ(parts[0].fileName, "config.ini");
    EXPECT_EQ(parts[0].bytes, config);
    EXPECT_EQ(parts[0].text, "; 读卡器\r\n[Config]\r\nComPort=3\r\n");
    EXPECT_EQ(parts[1].fileName, "vorn.log");
    // The carried log is whole, all 400 numbered lines, with only its first line altered.
    EXPECT_EQ(parts[1].bytes, "photo-moved name=img\\P#.bmp\n" + log.substr(log.find("line 1\n")));
    EXPECT_EQ(parts[1].text.find("line 100\n"), std::string::npos);
    EXPECT_NE(parts[1].text.find("line 101\n"), std::string::npos);
    EXPECT_NE(parts[1].text.find("line 400\n"), std::string::npos);
    // A missing file has no bytes at all, which is distinct from a file that is empty.
    EXPECT_FALSE(parts[2].bytes);  // vorn.old.log
    EXPECT_EQ(parts[2].text, "not there");
    EXPECT_NE(parts[3].text.find("host.exe"), std::string::npos);
    // The root's listing is selective: the program is named, the text file beside it is not.
    EXPECT_EQ(parts[3].text.find("readme.txt"), std::string::npos);
    EXPECT_NE(parts[4].text.find("ThirdInOne.dll  2  "), std::string::npos);
    EXPECT_NE(parts[4].text.find("vorn.log"), std::string::npos);
    // The system's code page, as the platform knows it, is among the facts.
    const std::string code = std::to_string(platform::systemCodePage());
    EXPECT_TRUE(parts[5].text.find("ANSI code page: " + code) != std::string::npos ||
                parts[5].text.find("character set: ") != std::string::npos)
        << parts[5].text;
    std::filesystem::remove_all(root);
}

// The platform names its facts in English; a Chinese page names them in
// Chinese, and keeps the readings as the system gave them.
TEST(SiteParts, SystemFactsAreNamedInTheChosenLanguage) {
    // The language is shared state, read when the lines are made, so each list has to be fetched
    // right after its language is set. English comes last and is what later tests find.
    vorn_host::setLanguage(vorn_host::Language::Chinese);
    const std::vector<std::string> chinese = bundle::systemFactLines();
    vorn_host::setLanguage(vorn_host::Language::English);
    const std::vector<std::string> english = bundle::systemFactLines();
    // Equal lengths let the loop treat the same index as the same fact.
    ASSERT_EQ(chinese.size(), english.size());
    const std::string code = std::to_string(platform::systemCodePage());
    bool named = false;
    for (std::size_t i = 0; i < english.size(); ++i) {
        for (const auto& [inEnglish, inChinese] :
             {std::pair<std::string, std::string>{"ANSI code page: " + code,
                                                  "ANSI 代码页：" + code},
              {"character set: ", "字符集："}}) {
            // Finding the label at position 0 makes this a test for a prefix; facts with other
            // labels are passed over.
            if (english[i].rfind(inEnglish, 0) != 0) continue;
            // Without this flag the test would pass when no fact matched either label and nothing
            // had been compared.
            named = true;
            EXPECT_EQ(chinese[i].rfind(inChinese, 0), 0u) << chinese[i];
            // Past the label, which differs in length between the languages, the rest of the line
            // must be the same.
            EXPECT_EQ(chinese[i].substr(inChinese.size()), english[i].substr(inEnglish.size()));
        }
    }
    EXPECT_TRUE(named) << "neither the ANSI code page nor the character set among the facts";
}

TEST(SiteParts, LastLines) {
    // A final newline ends the last line and does not begin another, and an unterminated last line
    // counts as one. Blank lines count too: "a\n\n\nb\n" has the lines a, blank, blank, b, so its
    // last two are "\nb\n". Asking for more lines than there are gives the whole text.
    const std::vector<std::tuple<std::string, std::size_t, std::string>> cases = {
        {"", 3, ""},
        {"a\nb\nc\n", 2, "b\nc\n"},
        {"a\nb\nc", 2, "b\nc"},
        {"a\nb\n", 5, "a\nb\n"},
        {"a\n\n\nb\n", 2, "\nb\n"},
    };
    for (const auto& [text, count, last] : cases) {
        EXPECT_EQ(bundle::lastLines(text, count), last) << text;
    }
}

}  // namespace

namespace {

// A trace recorded with personal = keep: the sample card's name in the
// block, its EM number in the lookup buffer.
TEST(SiteParts, TraceGoesInItsPrivateFormOnly) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() /
        ("vorn-site-trace-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::remove_all(root);
    const std::filesystem::path device = root / "hardware" / "VORN";
    std::filesystem::create_directories(device);
    const std::string nameHex = "d5c5c8fd";  // 张三 in code page 936
    std::string block = nameHex + std::string(1264 * 2 - nameHex.size(), '0');
    const std::string trace =
        "VRN_Init(1001,115200) = 1\n  time 0 1\n"
        "VRN_LookupCard(2) = 1\n  time 3 1\n"
        "  lookup a500bc614ea5a5a5a5a5a5a5a5a5a5a5\n"
        "VRN_ReadMefire(255) = 1\n  time 5 400\n  block " +
        block + "\n  photo 38862\n";
    std::ofstream(device / "trace.log", std::ios::binary) << trace;

    const auto parts =
        bundle::siteParts({root.string(), device.string(), (device / "config.ini").string()});
    const auto part = std::find_if(parts.begin(), parts.end(),
                                   [](const bundle::Part& p) { return p.fileName == "trace.log"; });
    ASSERT_NE(part, parts.end());
    ASSERT_TRUE(part->bytes);
    for (const std::string& personal : {nameHex, std::string("00bc614e")}) {
        EXPECT_EQ(part->bytes->find(personal), std::string::npos) << personal;
        EXPECT_EQ(part->text.find(personal), std::string::npos) << personal;
    }
    // The same calls and lines, other contents of the same shape.
    EXPECT_EQ(part->bytes->size(), trace.size());
    EXPECT_NE(part->bytes->find("  block c4b3c4b300"), std::string::npos);
    EXPECT_NE(part->bytes->find("VRN_ReadMefire(255) = 1\n  time 5 400\n"), std::string::npos);
    // Its link opens as text.
    EXPECT_EQ(part->mediaType, "text/plain");
    std::filesystem::remove_all(root);
}

// A trace.log that is a folder is named, and nothing of it is read.
TEST(SiteParts, TraceThatIsNoRegularFileIsNamedOnly) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() /
        ("vorn-site-trace-folder-" +
         std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::remove_all(root);
    const std::filesystem::path device = root / "hardware" / "VORN";
    std::filesystem::create_directories(device / "trace.log");

    const auto parts =
        bundle::siteParts({root.string(), device.string(), (device / "config.ini").string()});
    const auto part = std::find_if(parts.begin(), parts.end(), [](const bundle::Part& p) {
        return p.title.rfind("trace.log", 0) == 0;
    });
    ASSERT_NE(part, parts.end());
    EXPECT_FALSE(part->bytes);
    EXPECT_NE(part->text.find("no regular file"), std::string::npos) << part->text;
    std::filesystem::remove_all(root);
}

}  // namespace

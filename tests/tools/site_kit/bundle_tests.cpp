// The support page: a summary first, each part readable, each file carried
// byte for byte, and no number that a photo's name holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "tools/vorn_host/bundle/bundle.h"

namespace {

namespace bundle = vorn_host::bundle;

// An independent base64 reader for the page's links.
std::string fromBase64(const std::string& text) {
    // A character's place in this string is its 6-bit value.
    const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned value = 0;
    int bits = 0;
    for (char c : text) {
        if (c == '=') break;
        // The link pattern below lets only base64 characters through, so the lookup finds each
        // one. Old high bits may shift out of value, since only the newest ones are read.
        value = value << 6 | static_cast<unsigned>(digits.find(c));
        bits += 6;
        // A byte comes out as soon as 8 bits are waiting. For "YWI=", 24 and 22 make 1558 with 12
        // bits, and 1558 >> 4 is 97, an 'a'; the 8 that follows gives 'b', and the last 2 bits are
        // dropped as padding.
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>(value >> bits & 0xFF);
        }
    }
    return out;
}

TEST(SupportPage, CarriesEachFileWholeUnderItsName) {
    std::string everyByte;
    for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
    // Lengths 0 to 3 cover each form of base64 padding, and the last file holds bytes that are not
    // valid UTF-8.
    const std::vector<std::string> files = {"",    "a",       "ab",
                                            "abc", everyByte, "[Config]\r\nComBaud=\xB6\xFE\r\n"};
    bundle::Bundle b;
    b.created = "2026-12-25T15:30:00+08:00";
    b.summary = {"doctor: 1 failure <ThirdInOne.dll>", "code page 936"};
    // The number in each file name is its index in files, which lets the loop over the links check
    // order as well as content.
    for (std::size_t i = 0; i < files.size(); ++i) {
        b.parts.push_back({"file " + std::to_string(i), "shown & told",
                           "f" + std::to_string(i) + ".bin", files[i]});
    }
    // A part without a file must give text but no download link; otherwise the count of links at
    // the end would be one too high.
    b.parts.push_back({"version", "vorn-host 1.0.0", "", std::nullopt});
    const std::string page = bundle::page(b);

    EXPECT_LT(page.find("id=\"summary\""), page.find("class=\"part\""));
    EXPECT_NE(page.find("<li>doctor: 1 failure &lt;ThirdInOne.dll&gt;</li>"), std::string::npos);
    EXPECT_NE(page.find("<pre>vorn-host 1.0.0</pre>"), std::string::npos);
    EXPECT_NE(page.find("<pre>shown &amp; told</pre>"), std::string::npos);
    // Attributes must come in just this order. The star lets an empty payload match, as the empty
    // file needs.
    static const std::regex kLink(
        "onclick=\"return save\\(this\\)\" download=\"(f[0-9]+\\.bin)\" href=\"data:application/"
        "octet-stream;base64,([A-Za-z0-9+/=]*)\"");
    std::size_t found = 0;
    for (auto m = std::sregex_iterator(page.begin(), page.end(), kLink);
         m != std::sregex_iterator(); ++m, ++found) {
        // Ends the test before files[found] could be read past its end.
        ASSERT_LT(found, files.size());
        EXPECT_EQ((*m)[1], "f" + std::to_string(found) + ".bin");
        EXPECT_EQ(fromBase64((*m)[2]), files[found]) << (*m)[1];
    }
    // The loop passes silently over a link that does not match the pattern, so only this count
    // shows that one is missing.
    EXPECT_EQ(found, files.size());
    EXPECT_EQ(page.find("http:"), std::string::npos);
    EXPECT_EQ(page.find("https:"), std::string::npos);
}

TEST(SupportPage, NamesTheFileAfterTheLocalTime) {
    EXPECT_EQ(bundle::fileName(2026, 12, 25, 15, 30, 0), "vorn-support-20261225-153000.html");
    EXPECT_EQ(bundle::fileName(2027, 1, 2, 3, 4, 5), "vorn-support-20270102-030405.html");
}

// Seven digits stay and eight become #. An X right after a long run goes with it, in either case:
// P11010519491231002X.bmp shows as P#.bmp and a12345678x9 as a#9.
TEST(SupportPage, HidesTheNumbersThatNamesCarry) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"P11010519491231002X.bmp", "P#.bmp"}, {"P440106199304151235.bmp", "P#.bmp"},
        {"0012345678.txt", "#.txt"},           {"1234567", "1234567"},
        {"vorn.old.log", "vorn.old.log"},      {"a12345678x9", "a#9"},
    };
    for (const auto& [name, shown] : cases) EXPECT_EQ(bundle::maskNumbers(name), shown) << name;
}

TEST(SupportPage, ListsAFolderWithSizesAndTimes) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("vorn-listing-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // The seed can be the same from run to run, so what an earlier run left behind is cleared
    // first.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "sub");
    // Each temporary stream closes at the end of its statement, so the bytes are in the file
    // before the folder is listed.
    std::ofstream(folder / "ThirdInOne.dll", std::ios::binary) << "12345";
    std::ofstream(folder / "P11010519491231002X.bmp", std::ios::binary) << "x";
    std::ofstream(folder / "notes.txt", std::ios::binary) << "";

    const std::string all = bundle::listing(folder.string());
    EXPECT_EQ(all.find("11010519491231002X"), std::string::npos);
    EXPECT_NE(all.find("P#.bmp  1  "), std::string::npos) << all;
    EXPECT_NE(all.find("ThirdInOne.dll  5  "), std::string::npos) << all;
    EXPECT_NE(all.find("sub  folder  "), std::string::npos) << all;
    EXPECT_TRUE(std::regex_search(
        all, std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} UTC")));

    // With a filter only matching names are listed, and the photo is missing even under its masked
    // name.
    const std::string modules = bundle::listing(folder.string(), bundle::isModuleName);
    EXPECT_NE(modules.find("ThirdInOne.dll"), std::string::npos);
    EXPECT_EQ(modules.find("notes.txt"), std::string::npos);
    EXPECT_EQ(modules.find("P#.bmp"), std::string::npos);
    // A folder that does not exist gives a line of text, not an exception.
    EXPECT_EQ(bundle::listing((folder / "missing").string()), "(cannot be listed)\n");
    std::filesystem::remove_all(folder);
}

}  // namespace

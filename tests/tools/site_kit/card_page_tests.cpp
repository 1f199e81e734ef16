// The card page: the photo as the bitmap means it, the fields in their
// places, escaped, and nothing that asks outside the page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "readers/simulated/bmp_photo.h"
#include "sample_cards.h"
#include "tools/vorn_host/card_page/card_page.h"
#include "tools/vorn_host/html/html.h"
#include "tools/vorn_host/translations/translation.h"

// An independent PNG reader, to see what the page's image holds.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace {

using vorn_host::card_page::CardView;
using vorn_host::card_page::Face;
using vorn_host::card_page::photoFromBitmap;

// Checks the card page by turning a CardView into HTML and searching the text for exact fragments.
// The photo tests instead decode the PNG made from a bitmap and compare its pixels with the
// bitmap's own bytes. Most page tests start from identityView and change the few fields they are
// about. The language is shared by the whole process, so the test that switches it sets English
// again before its checks. The last test writes pages to disk and reads them back.
std::string bytesOf(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// The pixel at (x, y), y from the top, read from the bitmap's own bytes:
// rows bottom first, blue-green-red.
Rgb bitmapPixel(const std::string& bmp, int width, int height, int x, int y) {
    // Bitmap rows are padded to a multiple of 4 bytes: a width of 102 takes 306 bytes of colour
    // and 308 in the file.
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    // Pixel data starts after the 14-byte file header and the 40-byte info header. The top row, y
    // = 0, is stored last.
    const std::size_t at = 54 + static_cast<std::size_t>((height - 1 - y) * rowBytes + x * 3);
    // Where char is signed, 0xFF would otherwise become -1 and not equal the decoder's 255.
    return {static_cast<unsigned char>(bmp[at + 2]), static_cast<unsigned char>(bmp[at + 1]),
            static_cast<unsigned char>(bmp[at])};
}

TEST(CardPagePhoto, TheSimulatedPhotoKeepsItsSizeOrientationAndColours) {
    const std::string bmp = bytesOf(simulated::makePhotoBmp());
    const auto photo = photoFromBitmap(bmp);
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->width, simulated::kPhotoWidth);
    EXPECT_EQ(photo->height, simulated::kPhotoHeight);

    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 3 asks for red, green and blue whatever the PNG holds, which the step of 3 bytes
    // per pixel below relies on. channels receives the file's own count and is not checked.
    unsigned char* pixels =
        stbi_load_from_memory(reinterpret_cast<const unsigned char*>(photo->png.data()),
                              static_cast<int>(photo->png.size()), &width, &height, &channels, 3);
    // These three must stop the test on failure, because the points below are worked out from the
    // decoded size and then read from pixels.
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(width, simulated::kPhotoWidth);
    ASSERT_EQ(height, simulated::kPhotoHeight);
    // Corners and the middle: a flipped or red-blue swapped image differs.
    const std::pair<int, int> points[] = {
        {0, 0}, {0, height - 1}, {width - 1, 0}, {width / 2, height / 2}};
    for (const auto& [x, y] : points) {
        // The decoder gives rows from the top without padding, so the index needs neither the flip
        // nor the rounding of bitmapPixel.
        const unsigned char* p = pixels + (y * width + x) * 3;
        EXPECT_EQ((Rgb{p[0], p[1], p[2]}), bitmapPixel(bmp, width, height, x, y))
            << "at " << x << "," << y;
    }
    stbi_image_free(pixels);
}

TEST(CardPagePhoto, WhatIsNoBitmapGivesNoPhoto) {
    // A valid image in another format must be refused as well, so the PNG made here is fed back in
    // as input.
    std::string png = photoFromBitmap(bytesOf(simulated::makePhotoBmp()))->png;
    for (const std::string& bytes :
         {std::string(), std::string("BM"), std::string("not a bitmap"), png}) {
        EXPECT_FALSE(photoFromBitmap(bytes)) << bytes.size() << " bytes";
    }
}

// A complete identity card. The tests reach into fields by position: 0 is the name, 3 the birth
// date and 8 the end of the validity.
CardView identityView() {
    CardView view;
    view.face = Face::Identity;
    view.cardName = "二代身份证";
    view.fields = vorn_test::identityFieldsUtf8();
    view.number = vorn_test::kIdentityNumber;
    view.photo = photoFromBitmap(bytesOf(simulated::makePhotoBmp()));
    view.time = "2026-12-25T15:30:00+08:00";
    view.port = "USB port 1 (1001)";
    view.status = "card read";
    return view;
}

// A plain substring search. Fragments that run from the id to the next < prove the whole content
// of an element, not just its beginning.
bool has(const std::string& page, const std::string& part) {
    return page.find(part) != std::string::npos;
}

TEST(CardPage, TheIdentityFieldsStandInTheirPlaces) {
    const std::string page = vorn_host::card_page::page(identityView());
    EXPECT_TRUE(has(page, "<html lang=\"en\">"));
    EXPECT_TRUE(has(page, "<div class=\"faces\" lang=\"zh-CN\">"));
    EXPECT_TRUE(has(page, "<meta charset=\"utf-8\">"));
    for (const char* part :
         {"id=\"name\">张三<", "id=\"sex\">男<", "id=\"nation\">汉<",
          "id=\"birth\">1949年12月31日<", "id=\"address\">北京市东城区景山前街4号<",
          "id=\"identity-number\">11010519491231002X<", "id=\"authority\">北京市公安局东城分局<",
          "id=\"validity\">2010.01.01-2030.01.01<", "id=\"time\">2026-12-25T15:30:00+08:00<",
          "id=\"port\">USB port 1 (1001)<", "src=\"data:image/png;base64,iVBORw0KGgo"}) {
        EXPECT_TRUE(has(page, part)) << part;
    }
    // Nothing the page names lies outside it.
    EXPECT_FALSE(has(page, "http:"));
    EXPECT_FALSE(has(page, "https:"));
    // An address that starts with a slash would be fetched from the page's host, so it counts as
    // outside too.
    EXPECT_FALSE(has(page, "src=\"/"));
}

// The page's own words follow the chosen language; the card's stay Chinese.
struct PageLanguageCase {
    vorn_host::Language language;
    const char* pageLang;
    const char* meta;
    const char* noCardTitle;
    const char* personalData;  // the page's own warning, as a card's page carries it
};

const PageLanguageCase kPageLanguages[] = {
    {vorn_host::Language::English, "<html lang=\"en\">", ">time <span id=\"time\">",
     "<title>no card on the card reader</title>",
     "id=\"personal-data\">This page holds personal data. Delete it after use.<"},
    {vorn_host::Language::Chinese, "<html lang=\"zh-CN\">", ">时间 <span id=\"time\">",
     "<title>读卡器上没有卡</title>", "id=\"personal-data\">此页面含个人信息，用完后请删除。<"},
};

TEST(CardPage, ItsOwnWordsFollowTheLanguageAndTheCardsStayChinese) {
    for (const PageLanguageCase& c : kPageLanguages) {
        vorn_host::setLanguage(c.language);
        const std::string page = vorn_host::card_page::page(identityView());
        CardView numberCard;
        numberCard.face = Face::NumberCard;
        numberCard.cardName = "EM卡";
        numberCard.number = "0012345678";
        const std::string number = vorn_host::card_page::page(numberCard);
        const std::string none = vorn_host::card_page::page(CardView{});
        vorn_host::setLanguage(vorn_host::Language::English);
        EXPECT_TRUE(has(page, c.pageLang)) << c.pageLang;
        EXPECT_TRUE(has(page, c.meta)) << c.meta;
        EXPECT_TRUE(has(none, c.noCardTitle)) << c.noCardTitle;
        EXPECT_TRUE(has(page, c.personalData)) << c.personalData;
        EXPECT_TRUE(has(number, c.personalData)) << c.personalData;
        // A page without a card holds nothing of a person.
        EXPECT_FALSE(has(none, "id=\"personal-data\"")) << c.pageLang;
        EXPECT_TRUE(has(page, "<div class=\"faces\" lang=\"zh-CN\">")) << c.pageLang;
        EXPECT_TRUE(has(page, "<span class=\"label\">姓名</span>")) << c.pageLang;
    }
}

TEST(CardPage, FieldTextIsShownNotRun) {
    CardView view = identityView();
    // Holds each of the five characters that HTML needs escaped.
    view.fields[0] = "<img src=x onerror=alert(1)>&\"'";
    // Without a photo the page shows the problem text in its place, and that text must be escaped
    // as well.
    view.photo.reset();
    view.photoProblem = "not moved: <none>";
    const std::string page = vorn_host::card_page::page(view);
    EXPECT_TRUE(has(page, "id=\"name\">&lt;img src=x onerror=alert(1)&gt;&amp;&quot;&#39;<"));
    EXPECT_TRUE(has(page, "id=\"photo-problem\">not moved: &lt;none&gt;<"));
    EXPECT_FALSE(has(page, "<img src=x"));
}

TEST(CardPage, DatesThatAreNotEightDigitsAreShownAsTheyAre) {
    CardView view = identityView();
    // The two validity dates are formatted one by one: the start still gets its dots while 长期
    // stays as it is.
    view.fields[3] = "1949";
    view.fields[8] = "长期";
    const std::string page = vorn_host::card_page::page(view);
    EXPECT_TRUE(has(page, "id=\"birth\">1949<"));
    EXPECT_TRUE(has(page, "id=\"validity\">2010.01.01-长期<"));
}

TEST(CardPage, ANumberCardShowsItsNumberAndAWatchedPageReloads) {
    CardView view;
    view.face = Face::NumberCard;
    view.cardName = "EM卡";
    // The number is text, so its leading zeros must reach the page.
    view.number = "0012345678";
    view.refreshSeconds = 2;
    const std::string page = vorn_host::card_page::page(view);
    EXPECT_TRUE(has(page, "id=\"number\">0012345678<"));
    EXPECT_TRUE(has(page, "<meta http-equiv=\"refresh\" content=\"2\">"));
    // The open end of this fragment covers both the photo and the photo-problem element.
    EXPECT_FALSE(has(page, "id=\"photo"));
    EXPECT_FALSE(has(vorn_host::card_page::page(identityView()), "http-equiv=\"refresh\""));
}

TEST(CardPage, ARewrittenPageReplacesTheOldOneWhole) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("vorn-page-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "card.html").string();
    std::string reason;
    // The long page comes first: had the second write only overwritten the start of the file, 4999
    // old characters would follow the b.
    for (const std::string& page : {std::string(5000, 'a'), std::string("b")}) {
        ASSERT_TRUE(vorn_host::html::writePage(path, page, reason)) << reason;
        std::ifstream file(path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), page);
    }
    // No file with the temporary suffix may stay beside the finished page.
    EXPECT_FALSE(std::filesystem::exists(path + ".vorn-new"));
    // A page that cannot be written gives false and a reason.
    EXPECT_FALSE(
        vorn_host::html::writePage((folder / "missing" / "card.html").string(), "x", reason));
    EXPECT_NE(reason, "");
    std::filesystem::remove_all(folder);
}

}  // namespace

// The card page in a real browser: the photo decodes to the simulated
// reader's 102 × 126, the fields stand in place, and the browser asks the
// network for nothing. One screenshot per card kind is kept beside the
// suite (page-screenshots/) for a person to look at; it is no golden image.
#include <gtest/gtest.h>

#include <fstream>

#include "headless_browser.h"
#include "readers/simulated/bmp_photo.h"
#include "sample_cards.h"
#include "tools/vorn_host/card_page/card_page.h"

namespace {

using vorn_host::card_page::CardView;
using vorn_host::card_page::Face;

struct Kind {
    const char* name;
    Face face;
    const char* cardName;
    const char* number;
    std::vector<const char*> expected;  // in the loaded DOM
};

TEST(CardPageInChromium, EachCardKindLoadsWholeAndOffline) {
    if (vorn_test::chromiumProgram().empty()) {
        GTEST_SKIP() << "chromium is not installed (bash scripts/install-deps.sh tests)";
    }
    const std::filesystem::path out = std::filesystem::current_path() / "page-screenshots";
    std::filesystem::create_directories(out);
    const std::vector<Kind> kinds = {
        {"identity",
         Face::Identity,
         "二代身份证",
         vorn_test::kIdentityNumber,
         {"data-decoded=\"102x126\"", "id=\"name\">张三<",
          "id=\"address\">北京市东城区景山前街4号<", "id=\"identity-number\">11010519491231002X<",
          "id=\"authority\">北京市公安局东城分局<"}},
        {"em", Face::NumberCard, "EM卡", "0012345678", {"id=\"number\">0012345678<", "EM卡"}},
        {"mifare",
         Face::NumberCard,
         "Mifare卡",
         "3735928559",
         {"id=\"number\">3735928559<", "Mifare卡"}},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        CardView view;
        view.face = kind.face;
        view.cardName = kind.cardName;
        view.number = kind.number;
        if (kind.face == Face::Identity) {
            view.fields = vorn_test::identityFieldsUtf8();
            const std::vector<std::uint8_t> bmp = simulated::makePhotoBmp();
            view.photo = vorn_host::card_page::photoFromBitmap(std::string(bmp.begin(), bmp.end()));
        }
        view.time = "2026-12-25T15:30:00+08:00";
        view.port = "USB port 1 (1001)";
        const std::filesystem::path page = out / (std::string(kind.name) + ".html");
        std::ofstream(page, std::ios::binary) << vorn_host::card_page::page(view);

        const auto loaded = vorn_test::loadPage(page, out / (std::string(kind.name) + "-browser"),
                                                out / (std::string(kind.name) + ".png"));
        ASSERT_TRUE(loaded) << "chromium failed on " << page;
        for (const char* part : kind.expected) {
            EXPECT_NE(loaded->dom.find(part), std::string::npos) << part;
        }
        EXPECT_TRUE(loaded->requests.empty()) << loaded->requests.front();
        EXPECT_TRUE(std::filesystem::exists(out / (std::string(kind.name) + ".png")));
    }
}

// The check above sees a page's request: a page without the card page's
// policy that names an image on the network is caught.
TEST(CardPageInChromium, ARequestOfAPageIsSeen) {
    if (vorn_test::chromiumProgram().empty()) {
        GTEST_SKIP() << "chromium is not installed (bash scripts/install-deps.sh tests)";
    }
    const std::filesystem::path out = std::filesystem::current_path() / "page-screenshots";
    std::filesystem::create_directories(out);
    const std::filesystem::path page = out / "asks-the-network.html";
    std::ofstream(page, std::ios::binary)
        << "<!DOCTYPE html><html><body><img src=\"http://127.0.0.1:9/probe.png\"></body></html>";
    const auto loaded = vorn_test::loadPage(page, out / "asks-the-network-browser");
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->requests.size(), 1u);
    EXPECT_EQ(loaded->requests[0], "http://127.0.0.1:9/probe.png");
}

}  // namespace

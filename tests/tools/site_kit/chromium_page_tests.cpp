// The headless browser's check for network requests, shown to catch one.
#include <gtest/gtest.h>

#include <fstream>

#include "headless_browser.h"

namespace {

// The browser check of the card pages (tests/tools/card_page_browser_tests.cpp)
// sees a page's request: a page without the card page's policy that names
// an image on the network is caught.
TEST(CardPageInChromium, ARequestOfAPageIsSeen) {
    if (vorn_test::chromiumProgram().empty()) {
        GTEST_SKIP() << "chromium is not installed (bash scripts/install-deps.sh tests)";
    }
    const std::filesystem::path out = std::filesystem::current_path() / "browser-check";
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

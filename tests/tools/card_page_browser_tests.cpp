// The card's page as vorn-host writes it, in headless Chromium: the
// simulated reader's photo decodes to 102 × 126, the fields stand in place,
// and the page asks the network for nothing. One screenshot per card kind
// is kept in the build (VORN_PAGE_SCREENSHOTS) for a person to look at; it
// is no golden image.
#include <cstdlib>
#include <filesystem>

#include "headless_browser.h"
#include "host_program_fixture.h"
#include "sample_cards.h"

namespace vorn_test {
namespace {

class CardPageBrowserTest : public HostProgramTest {
  protected:
    CardPageBrowserTest() { std::filesystem::create_directories(workspace.imgDirectory()); }
};

struct Kind {
    const char* name;
    std::string cards;
    const char* type;
    std::vector<std::string> expected;  // in the DOM once loaded
};

TEST_F(CardPageBrowserTest, EachCardKindLoadsWholeAndOffline) {
    if (chromiumProgram().empty()) {
        GTEST_SKIP() << "chromium is not installed (bash scripts/install-deps.sh tests)";
    }
    // Each run of the suite (plain, under a Chinese root) keeps its own.
    const char* rootName = std::getenv("VORN_TEST_ROOT_NAME");
    const std::filesystem::path shots =
        std::filesystem::path(VORN_PAGE_SCREENSHOTS) /
        std::filesystem::u8path(rootName != nullptr ? std::string("under-") + rootName : "plain");
    std::filesystem::create_directories(shots);
    const std::vector<std::string> fields = identityFieldsUtf8();
    const std::vector<Kind> kinds = {
        {"identity",
         kIdentityScenario,
         "id",
         {"data-decoded=\"102x126\"", "id=\"name\">" + fields[0] + "<",
          "id=\"address\">" + fields[5] + "<",
          std::string("id=\"identity-number\">") + kIdentityNumber + "<",
          "id=\"authority\">" + fields[6] + "<"}},
        {"em", kEmCard, "em", {std::string("id=\"number\">") + kEmNumber + "<", "EM卡"}},
        {"mifare",
         kMifareCard,
         "mifare",
         {std::string("id=\"number\">") + kMifareNumber + "<", "Mifare卡"}},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        useCards(kind.cards);
        const std::filesystem::path page =
            std::filesystem::absolute(std::string(kind.name) + ".html");
        last = run({"read", "--type", kind.type, "--page", page.string()});
        ASSERT_EQ(last.status, kExitOk) << last.err;
        const auto loaded = loadPage(page, std::filesystem::absolute("browser"),
                                     shots / (std::string(kind.name) + ".png"));
        ASSERT_TRUE(loaded) << "chromium failed on " << page;
        for (const std::string& part : kind.expected) {
            EXPECT_TRUE(contains(loaded->dom, part)) << part;
        }
        EXPECT_TRUE(loaded->requests.empty()) << loaded->requests.front();
        EXPECT_TRUE(std::filesystem::exists(shots / (std::string(kind.name) + ".png")));
    }
}

}  // namespace
}  // namespace vorn_test

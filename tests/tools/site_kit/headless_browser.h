// Headless Chromium from the system, loading one of vorn-host's pages as a
// person's browser would: the page's DOM after it loaded, a screenshot, and
// every URL the browser asked the network for.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vorn_test {

// The browser's program, or empty when none is installed.
std::string chromiumProgram();

struct LoadedPage {
    std::string dom;                    // --dump-dom
    std::vector<std::string> requests;  // http(s) and ws(s) URLs the page asked for
};

// Loads the page with a fresh profile under work; nullopt when the browser
// failed. screenshot: where to keep a picture of the page, or empty.
std::optional<LoadedPage> loadPage(const std::filesystem::path& page,
                                   const std::filesystem::path& work,
                                   const std::filesystem::path& screenshot = {});

}  // namespace vorn_test

/*
 * Builds shell commands for a system Chromium, runs them and reads back the files they leave in a
 * work folder. One run dumps the DOM and records a net log; a second one, with its own profile,
 * takes the screenshot if a path was given. The DOM is returned as it was printed, while the net
 * log is reduced to the URLs that the page itself asked for. A missing browser or a failed run
 * gives nullopt.
 */
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "headless_browser.h"
#include "nlohmann/json.hpp"

namespace vorn_test {

namespace {

// Inside single quotes the shell takes everything literally except the quote itself, so each one
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string read(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string options(const std::filesystem::path& profile) {
    std::string line =
        " --headless --disable-gpu --no-first-run --disable-background-networking"
        " --disable-component-update --disable-sync"
        " --user-data-dir=" +
        quoted(profile.string());
    // Chromium refuses to start as root inside its sandbox.
    if (::geteuid() == 0) line += " --no-sandbox";
    return line;
}

// The network requests that a page made: each request's start, less the
// browser's own (its accounts, updates and clock), which no origin starts.
std::vector<std::string> pageRequests(const std::string& netLog) {
    // With exceptions turned off, a log that cannot be parsed comes back as a discarded value.
    const nlohmann::json log = nlohmann::json::parse(netLog, nullptr, false);
    std::vector<std::string> urls;
    // An entry instead of an empty list, so that an unreadable log cannot pass for a page that
    // asked for nothing.
    if (log.is_discarded()) return {"(the net log is no JSON)"};
    // Events carry their type as a number; the log's own constants say which number this name has.
    const nlohmann::json& start = log["constants"]["logEventTypes"]["URL_REQUEST_START_JOB"];
    for (const nlohmann::json& event : log["events"]) {
        if (event["type"] != start || !event.contains("params")) continue;
        const nlohmann::json& params = event["params"];
        const std::string url = params.value("url", "");
        if (params.value("initiator", "") == "not an origin") continue;
        // The prefixes take in https and wss as well, and leave out file: and data: URLs, the
        // page's own among them.
        if (url.rfind("http", 0) == 0 || url.rfind("ws", 0) == 0) urls.push_back(url);
    }
    return urls;
}

}  // namespace

std::string chromiumProgram() {
    for (const char* candidate : {"/usr/bin/chromium", "/usr/bin/chromium-browser"}) {
        if (::access(candidate, X_OK) == 0) return candidate;
    }
    return "";
}

std::optional<LoadedPage> loadPage(const std::filesystem::path& page,
                                   const std::filesystem::path& work,
                                   const std::filesystem::path& screenshot) {
    const std::string program = chromiumProgram();
    if (program.empty()) return std::nullopt;
    // Everything under work is deleted first, so neither the page nor anything worth keeping may
    // lie there.
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    const std::string url = "file://" + std::filesystem::absolute(page).string();
    const std::filesystem::path dom = work / "dom.html";
    const std::filesystem::path netLog = work / "net-log.json";
    // The browser's messages go to a file of their own, because standard output has to hold
    // nothing but the DOM.
    const std::string dumpCommand = program + options(work / "profile-dom") +
                                    " --log-net-log=" + quoted(netLog.string()) + " --dump-dom " +
                                    quoted(url) + " >" + quoted(dom.string()) + " 2>" +
                                    quoted((work / "dom.err").string());
    if (std::system(dumpCommand.c_str()) != 0) return std::nullopt;
    if (!screenshot.empty()) {
        const std::string shotCommand =
            program + options(work / "profile-shot") + " --hide-scrollbars --window-size=960,640" +
            " --screenshot=" + quoted(std::filesystem::absolute(screenshot).string()) + " " +
            quoted(url) + " >" + quoted((work / "shot.out").string()) + " 2>&1";
        // A failed screenshot fails the whole load, even though the DOM is already on the disk.
        if (std::system(shotCommand.c_str()) != 0) return std::nullopt;
    }
    LoadedPage loaded;
    loaded.dom = read(dom);
    loaded.requests = pageRequests(read(netLog));
    return loaded;
}

}  // namespace vorn_test

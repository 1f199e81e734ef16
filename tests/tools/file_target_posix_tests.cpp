// A FIFO, a link to a regular file and a link to nothing, made as any user
// (root too) can. No device node: a refusal that failed would replace it.
#include <sys/stat.h>

#include <fstream>

#include "file_target_cases.h"

namespace vorn_test {

namespace {

bool isLink(const std::filesystem::path& path) {
    return std::filesystem::is_symlink(std::filesystem::symlink_status(path));
}

}  // namespace

std::vector<TargetCase> platformTargetCases() {
    const auto linkTo = [](const char* target) {
        return [target](const std::filesystem::path& path) {
            std::filesystem::create_symlink(target, path);
        };
    };
    return {
        {"a FIFO", "fifo.html",
         [](const std::filesystem::path& path) { ::mkfifo(path.c_str(), 0600); },
         [](const std::filesystem::path& path) {
             return std::filesystem::is_fifo(std::filesystem::symlink_status(path));
         },
         "is a pipe (FIFO)", "是一个管道（FIFO）"},
        {"a link to a regular file", "link.html",
         [](const std::filesystem::path& path) {
             std::ofstream(path.parent_path() / "linked.html") << "kept";
             std::filesystem::create_symlink("linked.html", path);
         },
         [](const std::filesystem::path& path) {
             std::ifstream linked(path.parent_path() / "linked.html");
             std::string text;
             linked >> text;
             return isLink(path) && text == "kept";
         },
         "is a link", "是一个链接"},
        {"a link to nothing", "dangling.html", linkTo("nowhere.html"), isLink, "is a link",
         "是一个链接"},
    };
}

}  // namespace vorn_test

// A FIFO, a link to a regular file and a link to nothing, made as any user
// (root too) can. No device node: a refusal that failed would replace it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "file_target_cases.h"
#include "platform/site_files.h"
#include "tools/vorn_host/file_target/file_target.h"
#include "tools/vorn_host/translations/translation.h"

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

// A device node is only asked what it is, never written: /dev/null, which
// every system has, and a root run would replace were it taken for a file.
TEST(FileTargetKind, ADeviceIsRefusedAsADevice) {
    vorn_host::setLanguage(vorn_host::Language::English);
    EXPECT_EQ(platform::targetAt("/dev/null"), platform::Target::Device);
    EXPECT_EQ(vorn_host::refusalToReplace("/dev/null"),
              "/dev/null is a device: writing there would replace it. Name a regular file or a "
              "new one.");
}

}  // namespace vorn_test

#include "tools/vorn_host/file_target/file_target.h"

#include "platform/site_files.h"
#include "platform/tooling.h"
#include "tools/vorn_host/translations/translation.h"

namespace vorn_host {

namespace {

// One whole sentence for each kind: Chinese does not take a kind's name
// glued into a frame.
const char* refusalText(platform::Target target) {
    switch (target) {
        case platform::Target::Missing:
        case platform::Target::File:
            return nullptr;
        case platform::Target::Link:
            return N_(
                "{1} is a link: writing there would replace the link, not its target. Name "
                "a regular file or a new one.");
        case platform::Target::Folder:
            return N_(
                "{1} is a folder: no file can be written in its place. Name a regular "
                "file or a new one.");
        case platform::Target::Pipe:
            return N_(
                "{1} is a pipe (FIFO): writing there would replace it. Name a regular "
                "file or a new one.");
        case platform::Target::Device:
            return N_(
                "{1} is a device: writing there would replace it. Name a regular file or "
                "a new one.");
        case platform::Target::Other:
            break;
    }
    return N_(
        "{1} is not a regular file: writing there would replace it. Name a regular file "
        "or a new one.");
}

}  // namespace

std::string refusalToReplace(const std::string& path) {
    const char* text = refusalText(platform::targetAt(path));
    return text == nullptr ? std::string() : tr(text, {platform::systemToUtf8(path)});
}

}  // namespace vorn_host

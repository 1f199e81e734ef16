// moveFile and openForAppend: refused when the main program's file hook
// refuses them, otherwise the system's calls (see file_hook.h).
#include "platform/file_hook.h"
#include "platform/platform.h"

namespace platform {

namespace {

bool refused(FileCall call, const std::string& path) {
    // Looked up once per module load: the program does not change.
    static const detail::FileHook hook = detail::findProgramFileHook();
    return hook != nullptr && hook(static_cast<int>(call), path.c_str()) != 0;
}

}  // namespace

bool moveFile(const std::string& source, const std::string& target, bool replace) {
    if (refused(FileCall::Move, target)) return false;
    return detail::systemMoveFile(source, target, replace);
}

FileHandle openForAppend(const std::string& path, bool truncate) {
    if (refused(FileCall::OpenForAppend, path)) return kNoFile;
    return detail::systemOpenForAppend(path, truncate);
}

}  // namespace platform

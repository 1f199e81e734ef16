// kelMoveFile: a rename, or a copy and a removal where the rename cannot
// be made (another volume).
#include <filesystem>
#include <system_error>

#include "host/services.h"
#include "kel_internal.h"

namespace fs = std::filesystem;

int kelMoveFile(const char* source, const char* target, bool overwrite) {
    if (source == nullptr || target == nullptr) return -1;
    const fs::path from(kel::nativePath(source));
    const fs::path to(kel::nativePath(target));
    std::error_code error;
    if (!overwrite && fs::exists(to, error)) return -1;
    fs::rename(from, to, error);
    if (!error) return 0;
    const auto option = overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none;
    if (!fs::copy_file(from, to, option, error) || error) return -1;
    return fs::remove(from, error) && !error ? 0 : -1;
}

#include "tools/vorn_host/doctor/entry_names.h"

namespace vorn_host {

namespace {

// The bytes of the arguments, a multiple of 4; no entry of the reader's
// takes more.
constexpr int kLongestArguments = 64;
constexpr int kArgumentUnit = 4;

}  // namespace

std::string decoratedExport(const std::string& entry,
                            const std::function<bool(const std::string&)>& exported) {
    for (const char* prefix : {"", "_"}) {
        for (int bytes = 0; bytes <= kLongestArguments; bytes += kArgumentUnit) {
            const std::string name = prefix + entry + "@" + std::to_string(bytes);
            if (exported(name)) return name;
        }
    }
    return {};
}

}  // namespace vorn_host

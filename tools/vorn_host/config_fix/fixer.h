// The walk of config.ini's lines that makes the suggested copy: the lines
// (config_fix.cpp) and the changes a port scan asks for (port_changes.cpp).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hardware_vorn/connection/reader_settings.h"
#include "tools/vorn_host/config_fix/config_fix.h"

namespace vorn_host::config_fix {

// The full-width forms a setting's line had, which the copy writes in ASCII.
struct FullWidth {
    bool equals = false;  // ＝ after the key
    bool digits = false;  // digits or signs in the value
};

// A setting's first line, which counts.
struct Given {
    const vorn::Setting* setting;
    std::size_t line;    // in the original, from 1
    std::size_t output;  // index in the copy's lines
    std::int32_t value;
};

class Fixer {
  public:
    Fixer(const std::vector<std::string>& lines, const PortName& portName)
        : in_(lines), portName_(portName) {}

    void walk() {
        for (std::size_t i = 0; i < in_.size(); ++i) line(i + 1, in_[i]);
    }

    void applyScans(const std::vector<PortScan>& scans);

    std::vector<std::string> out;
    std::vector<Change> changes;

  private:
    void line(std::size_t number, const std::string& text);
    void setting(std::size_t number, const vorn::Setting& s, const std::string& key,
                 std::string value, FullWidth mended);
    const Given* given(vorn::SettingId id) const;
    std::int32_t valueOf(vorn::SettingId id) const {
        const Given* g = given(id);
        return g != nullptr ? g->value : vorn::kSettings[id].defaultValue;
    }
    // Sets a setting on its line, or adds it below its section's header. The
    // reasons are whole sentences: written ends with "written {n}" and added
    // with "added {n} under [{n+1}]", n the first value after values.
    struct Reasons {
        const char* written;
        const char* added;
    };
    void set(vorn::SettingId id, std::int32_t value, const Reasons& reasons,
             std::vector<std::string> values);

    const std::vector<std::string>& in_;
    const PortName& portName_;
    std::optional<std::string> section_;  // folded; none before the first header
    // Where each section's first header is in the copy, to add a key below it.
    std::vector<std::pair<std::string, std::size_t>> headers_;
    std::vector<Given> given_;
};

}  // namespace vorn_host::config_fix

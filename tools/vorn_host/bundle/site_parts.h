// The parts of the support page that come from the site's files and the
// system, read without the plug-in, so that they are there when the reader
// cannot be brought up.
#pragma once

#include <string>
#include <vector>

#include "tools/vorn_host/bundle/bundle.h"

namespace vorn_host::bundle {

struct SitePaths {
    std::string root;          // the host folder, in the system's form
    std::string deviceFolder;  // hardware\<folder>\, in the system's form
    std::string configFile;    // config.ini, in the system's form
};

// config.ini byte for byte; vorn.log and vorn.old.log byte for byte, the
// last lines shown; trace.log, when there is one, in its private form; the
// modules of the host folder and the device folder's
// files; the system's version, code pages and language. A file that is not
// there is a part that says so.
std::vector<Part> siteParts(const SitePaths& paths);

// The system's facts as "name: value" lines, in the current language.
std::vector<std::string> systemFactLines();

// The last lines of a text, at most count of them.
std::string lastLines(const std::string& text, std::size_t count);

}  // namespace vorn_host::bundle

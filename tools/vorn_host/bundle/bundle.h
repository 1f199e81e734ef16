// vorn-host bundle: what support needs from a site, as one page that any
// browser opens with nothing installed. It shows a summary first and each
// report and file as readable text, and carries every file byte for byte
// as a download link. It never carries photos, card numbers, identity
// fields or keys: the caller gives it only reports that hold none, and the
// site's files that hold none (config.ini and the plug-in's logs) and the
// tracing library's trace in its private form.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorn_host::bundle {

struct Part {
    std::string title;                 // "doctor", "config.ini", ...
    std::string text;                  // shown as it is, UTF-8
    std::string fileName;              // the download's name; empty: no download
    std::optional<std::string> bytes;  // what the download carries, byte for byte
    std::string mediaType = "application/octet-stream";
};

struct Bundle {
    std::string created;               // local time, ISO 8601
    std::vector<std::string> summary;  // what a person reads first, UTF-8
    std::vector<Part> parts;
};

// The page, UTF-8.
std::string page(const Bundle& bundle);

// vorn-support-20261225-153000.html for that local time.
std::string fileName(int year, int month, int day, int hour, int minute, int second);

// A folder's entries as lines "name  size  modified (UTC)", sorted by name;
// keep: which names to list (all when empty). Runs of eight or more digits
// in a name are shown as "#" (a photo is named after the card's number).
// "(cannot be listed)" when the folder cannot be read. Names in UTF-8.
std::string listing(const std::string& folder, bool (*keep)(const std::string& name) = nullptr);

// True for the names of modules: .dll, .exe, .so.
bool isModuleName(const std::string& name);

// Eight digits or more, as a card's number or an identity number has them
// (with an identity number's final X), each replaced by "#".
std::string maskNumbers(const std::string& text);

}  // namespace vorn_host::bundle

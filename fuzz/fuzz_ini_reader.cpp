// Any bytes as a device configuration file, read the way the plug-in reads
// it: from the file through the host's reader (readIniFile, lookup,
// kelGetPrivateProfileInt) and through the plug-in's settings loader and
// its single-key reads. Every key of the text, every key the plug-in asks
// for and every loaded setting must equal the reading that this target
// makes of the same text itself.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fuzz/oracles.h"
#include "fuzz/work_folder.h"
#include "hardware_vorn/connection/reader_settings.h"
#include "host/hardware.h"
#include "host/ini_file.h"
#include "host/seams.h"
#include "platform/tooling.h"

namespace fs = std::filesystem;
using oracle::require;

namespace {

constexpr const char* kConfigFile = ".\\hardware\\VORN\\config.ini";
constexpr std::size_t kIntegerChecks = 8;

void writeConfig(const std::uint8_t* data, std::size_t size) {
    std::ofstream file(platform::nativePath(kConfigFile), std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    require(file.good(), "the configuration file is written");
}

// Every key of the text as the host reads it from the file.
void checkEveryKey(const std::vector<oracle::IniLine>& lines) {
    const std::optional<host_ini::IniDocument> document =
        host_ini::readIniFile(kConfigFile, host_ini::Utf8Mark::OnLine1);
    require(document.has_value(), "the file reads");
    std::set<std::string> sections;
    for (const oracle::IniLine& line : lines) sections.insert(oracle::foldedName(line.section));
    std::size_t fileReads = 0;
    for (const oracle::IniLine& line : lines) {
        const std::optional<std::string> expected = oracle::iniValue(lines, line.section, line.key);
        require(host_ini::lookup(*document, line.section, line.key) == expected,
                "each key's value as read here");
        // The host's call takes C strings: a zero byte would end the name.
        // It reads the file anew each time, so only the first few keys.
        if (++fileReads > kIntegerChecks || line.section.find('\0') != std::string::npos ||
            line.key.find('\0') != std::string::npos) {
            continue;
        }
        require(kelGetPrivateProfileInt(line.section.c_str(), line.key.c_str(), 0, kConfigFile) ==
                    oracle::profileInt(expected, 0),
                "each key's integer as read here");
    }
    // Sections without keys are not in lines; every section with one is.
    for (const std::string& section : sections) {
        require(host_ini::findSection(*document, section) != nullptr, "each section is found");
    }
}

// Every key of the plug-in's settings table, with its section and default
// from the table: the keys and defaults themselves are checked against the
// shipped configuration file by its own suite.
void checkPluginKeys(const std::vector<oracle::IniLine>& lines) {
    vorn::ReaderSettings settings{};
    vorn::loadReaderSettings(kConfigFile, settings);
    for (int id = 0; id < vorn::kSettingCount; ++id) {
        const vorn::Setting& s = vorn::kSettings[id];
        const std::uint32_t expected =
            oracle::profileInt(oracle::iniValue(lines, s.section, s.key), s.defaultValue);
        if (s.field != nullptr) {
            require(static_cast<std::uint32_t>(settings.*s.field) == expected,
                    "a loaded setting as read here");
        } else {
            require(vorn::readSetting(static_cast<vorn::SettingId>(id), kConfigFile) == expected,
                    "a key read on its own as read here");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const fs::path folder = fuzz_support::enterWorkFolder("vorn-fuzz-ini");
    fs::create_directories(folder / "hardware" / "VORN");
    host_seam::setJournalEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    writeConfig(data, size);
    // A UTF-16 file is read as its text in code page 936; that conversion is
    // the host's own (its suite checks it), the lines of the text are ours,
    // with a UTF-8 mark as part of line 1, as Windows reads config.ini.
    const std::vector<oracle::IniLine> lines = oracle::iniLines(
        host_ini::profileText(std::string(reinterpret_cast<const char*>(data), size)), false);
    checkEveryKey(lines);
    checkPluginKeys(lines);
    return 0;
}

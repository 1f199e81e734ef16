// Any bytes as a translation table file, loaded through the host's loader:
// for every section and every key that is a code (an optional "-", then
// decimal digits, read by value within the range of int), the loaded text
// is the value of the first line of that code in that section, as read
// here; the section names compare like INI section names. The plug-in's
// own lookup (vorn::messageText, with translation on) gives each of its
// messages the text of its file key and code, or its built-in text when
// the table has none. A table loaded on top of it replaces exactly those
// entries.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/oracles.h"
#include "fuzz/work_folder.h"
#include "hardware_vorn/messages.h"
#include "host/ini_file.h"
#include "host/seams.h"
#include "host/translation.h"
#include "platform/tooling.h"

namespace fs = std::filesystem;
using oracle::require;

namespace {

constexpr const char* kTableFile = "translation.ini";
constexpr const char* kFallback = "\x01untranslated";

std::optional<int> codeOf(const std::string& key) {
    std::size_t i = !key.empty() && key[0] == '-' ? 1 : 0;
    if (i == key.size()) return std::nullopt;
    long long value = 0;
    for (; i < key.size(); ++i) {
        if (key[i] < '0' || key[i] > '9') return std::nullopt;
        value = value * 10 + (key[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
    }
    if (key[0] == '-') value = -value;
    if (value > INT_MAX || value < INT_MIN) return std::nullopt;
    return static_cast<int>(value);
}

using Table = std::map<std::pair<std::string, int>, std::pair<std::string, std::string>>;

// (folded section, code) -> (section as written, text), first line wins.
Table expectedTable(const std::string& text) {
    Table table;
    for (const oracle::IniLine& line : oracle::iniLines(text, true)) {
        if (const std::optional<int> code = codeOf(line.key)) {
            table.emplace(std::make_pair(oracle::foldedName(line.section), *code),
                          std::make_pair(line.section, line.value));
        }
    }
    return table;
}

void load(const std::string& text) {
    std::ofstream(kTableFile, std::ios::binary | std::ios::trunc) << text;
    require(loadTranslationTable(kTableFile), "the table loads");
}

// The plug-in's messages under the file key and code by which a site's
// translation file names them (docs/messages.md). A copy, written here and
// not taken from the plug-in, so that a key or code changed there fails at
// the seed that translates them all.
struct PluginMessage {
    vorn::MessageId id;
    const char* fileKey;
    int code;
};
constexpr const char* kModuleKey = ".\\hardware_VORN";
constexpr const char* kHeaderKey = "project\\hardware_vorn\\hardware_VORN";
constexpr PluginMessage kPluginMessages[] = {
    {vorn::MessageId::LoadLibraryFailed, kModuleKey, 43},
    {vorn::MessageId::HardwareName, kHeaderKey, 44},
    {vorn::MessageId::OpenPortFailed, kModuleKey, 130},
    {vorn::MessageId::CardTypeNotSupported, kModuleKey, 169},
    {vorn::MessageId::ReadCardFailed, kModuleKey, 312},
    {vorn::MessageId::InterfaceNotSupported, kModuleKey, 497},
    {vorn::MessageId::UnknownError, kModuleKey, 522},
};

// Each message's built-in text: what the lookup gives from an empty table.
std::map<vorn::MessageId, std::string> builtInTexts;

void checkTable(const Table& table) {
    for (const auto& entry : table) {
        const std::string& section = entry.second.first;
        const int code = entry.first.second;
        require(translateCode(section, code, kFallback) == entry.second.second,
                "each code's text as read here");
    }
    for (const PluginMessage& m : kPluginMessages) {
        const auto found = table.find(std::make_pair(oracle::foldedName(m.fileKey), m.code));
        require(vorn::messageText(m.id) ==
                    (found != table.end() ? found->second.second : builtInTexts.at(m.id)),
                "the plug-in's message as its file key and code read here");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::enterWorkFolder("vorn-fuzz-translation");
    host_seam::setJournalEnabled(false);
    // As a host in another language: the plug-in asks for every text.
    g_enableTranslate = 1;
    clearTranslations();
    for (const PluginMessage& m : kPluginMessages) builtInTexts[m.id] = vorn::messageText(m.id);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    clearTranslations();
    load(text);
    // A UTF-16 file is read as its text in code page 936; that conversion is
    // the host's own (its suite checks it), the table of the text is ours.
    const Table table = expectedTable(host_ini::profileText(text));
    checkTable(table);

    // The same codes once more, each text marked: every one is replaced.
    std::string again;
    Table marked;
    for (const auto& entry : table) {
        const std::string section = entry.second.first;
        if (section.find_first_of("]\n\r") != std::string::npos) continue;
        const std::string value = "again " + std::to_string(entry.first.second);
        again += "[" + section + "]\n" + std::to_string(entry.first.second) + "=" + value + "\n";
        marked[entry.first] = std::make_pair(section, value);
    }
    load(again);
    checkTable(marked);
    return 0;
}

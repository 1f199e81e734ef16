// The host's language settings and translation table (host/translation.h).
//
// A translation file has the INI form of host/ini_file.h:
//
//   [project\hardware_vorn\hardware_VORN]
//   1001=<text>
//
// one section per file key (compared like INI section names: ASCII letters
// case-insensitive, every other byte exact; backslashes are ordinary
// characters) and one "<code>=<text>" line per message. The code is a
// decimal int; lines whose key is not one are skipped. The text is kept as
// the bytes of the file, without any conversion: translation files are
// code page 936, like every text the host hands to devices. Within one file
// the first line of a code wins; a loaded file adds to the table and
// replaces entries of the same file key and code.
#include "host/translation.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "host/ini_file.h"
#include "journal_internal.h"

int g_systemLanguageCode = 936;
int g_enableTranslate = 0;

namespace {

using TableKey = std::pair<std::string, int>;  // (foldName(file key), code)

struct TranslationState {
    std::mutex mutex;
    std::map<TableKey, std::string> table;
};

// Never freed: devices translate from static destructors too.
TranslationState& state() {
    static TranslationState* const instance = new TranslationState;
    return *instance;
}

// The code of a table line: an optional '-' and decimal digits whose value
// is within the range of int, nothing else. Leading zeros count for nothing.
std::optional<int> parseCode(const std::string& key) {
    const bool negative = !key.empty() && key[0] == '-';
    const std::size_t first = negative ? 1 : 0;
    if (first == key.size()) return std::nullopt;
    const long long limit = negative ? -static_cast<long long>(INT32_MIN) : INT32_MAX;
    long long value = 0;
    for (std::size_t j = first; j < key.size(); ++j) {
        if (key[j] < '0' || key[j] > '9') return std::nullopt;
        value = value * 10 + (key[j] - '0');
        if (value > limit) return std::nullopt;
    }
    return static_cast<int>(negative ? -value : value);
}

}  // namespace

std::string translateCode(const std::string& fileKey, int code, const std::string& text) {
    host_internal::recordTranslate("translateCode(" + fileKey + "," + std::to_string(code) + ")",
                                   {fileKey, code, text});
    TranslationState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto found = s.table.find(TableKey(host_ini::foldName(fileKey), code));
    return found != s.table.end() ? found->second : text;
}

bool loadTranslationTable(const std::string& path) {
    std::optional<host_ini::IniDocument> document =
        host_ini::readIniFile(path, host_ini::Utf8Mark::Skipped);
    if (!document) return false;
    std::map<TableKey, std::string> loaded;
    for (const host_ini::IniSection& section : document->sections) {
        const std::string fileKey = host_ini::foldName(section.name);
        for (const host_ini::IniEntry& entry : section.entries) {
            if (std::optional<int> code = parseCode(entry.key)) {
                loaded.emplace(TableKey(fileKey, *code), entry.value);  // first one wins
            }
        }
    }
    TranslationState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    for (auto& entry : loaded) s.table[entry.first] = std::move(entry.second);
    return true;
}

void setTranslation(const std::string& fileKey, int code, const std::string& text) {
    TranslationState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.table[TableKey(host_ini::foldName(fileKey), code)] = text;
}

void clearTranslations() {
    TranslationState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.table.clear();
}

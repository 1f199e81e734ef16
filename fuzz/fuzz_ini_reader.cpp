// Any bytes as an INI file: parsing ends, every section is found by its own
// name, every key by its own name, and each value reads as an integer the
// way GetPrivateProfileInt does (checked against a reading made here).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "host/ini_file.h"

namespace {

// The keys the plug-in asks for, by section.
struct PluginKey {
    const char* section;
    const char* key;
};
constexpr PluginKey kPluginKeys[] = {
    {"Config", "ComPort"},
    {"Config", "ComBaud"},
    {"Config", "BeepTime"},
    {"Config", "HaveEM"},
    {"Config", "HaveMefire"},
    {"Config", "Have2ID"},
    {"Config", "AwaysReset"},
    {"Config", "AwaysTime"},
    {"Config", "ResetBeforeOP"},
    {"Config", "RestTime"},
    {"Config", "RestTimeOK"},
    {"Config", "beep-enabled"},
    {"port", "fix"},
    {"common", "notify_2nd_read_event"},
};

constexpr std::uint64_t kModulus = std::uint64_t{1} << 32;

void require(bool condition) {
    if (!condition) std::abort();
}

bool isLeadingBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Blanks, a sign, the leading digits, modulo 2^32.
std::uint32_t referenceInt(const std::string& value) {
    std::size_t i = 0;
    while (i < value.size() && isLeadingBlank(value[i])) ++i;
    const bool negative = i < value.size() && value[i] == '-';
    if (i < value.size() && (value[i] == '-' || value[i] == '+')) ++i;
    std::uint64_t magnitude = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        magnitude = (magnitude * 10 + static_cast<std::uint64_t>(value[i] - '0')) % kModulus;
    }
    return static_cast<std::uint32_t>(negative ? (kModulus - magnitude) % kModulus : magnitude);
}

void checkValue(const std::string& value) {
    require(host_ini::parseIntValue(value) == referenceInt(value));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const host_ini::IniDocument document = host_ini::parseIni(text);
    require(document.index.size() == document.sections.size());
    for (const host_ini::IniSection& section : document.sections) {
        require(host_ini::findSection(document, section.name) == &section);
        for (const host_ini::IniEntry& entry : section.entries) {
            require(!entry.key.empty());
            const std::optional<std::string> value =
                host_ini::lookup(document, section.name, entry.key);
            require(value.has_value());
            checkValue(*value);
        }
    }
    for (const PluginKey& k : kPluginKeys) {
        if (std::optional<std::string> value = host_ini::lookup(document, k.section, k.key)) {
            checkValue(*value);
        }
    }
    return 0;
}

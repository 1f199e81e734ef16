/*
 * Turns the words of a command line into an Options value or one error text. A table pairs each
 * option's name and help with a store function that checks and writes its value, so
 * parseCommandLine needs no code for a single option. The card type names below serve both
 * directions, from the text of --type to the enum and from the enum to a label for people.
 */
#include "tools/vorn_host/options.h"

#include <charconv>
#include <climits>

namespace vorn_host {

namespace {

constexpr const char* kOptionPrefix = "--";
// One hour in milliseconds, 3600000, and still accepted by storeInterval.
constexpr int kLongestInterval = 3600 * 1000;

// The store functions share one signature so that the table can hold them. False means the value
// will not do, and parseCommandLine makes the error text from it.
bool storeRoot(Options& o, const std::string& v) {
    o.root = v;
    return !v.empty();
}

bool storeFolder(Options& o, const std::string& v) {
    o.folder = v;
    return !v.empty();
}

bool storeLanguage(Options& o, const std::string& v) {
    // The field is written only when the number is valid, so a bad value leaves the default in
    // place.
    const std::optional<int> code = parseInteger(v, 0, INT_MAX);
    if (code) o.language = *code;
    return code.has_value();
}

// An option without a value is handed an empty text, which is ignored; being named is enough.
bool storeTranslate(Options& o, const std::string&) {
    o.translate = true;
    return true;
}

bool storeTranslations(Options& o, const std::string& v) {
    o.translations = v;
    return !v.empty();
}

bool storeJson(Options& o, const std::string&) {
    o.json = true;
    return true;
}

bool storeHelp(Options& o, const std::string&) {
    o.help = true;
    return true;
}

bool storeType(Options& o, const std::string& v) {
    o.cardType = cardTypeFromText(v);
    return o.cardType.has_value();
}

bool storeRepeat(Options& o, const std::string& v) {
    // The lower bound of 1 refuses 0 and negative counts, so repeat stays at least one try.
    const std::optional<int> count = parseInteger(v, 1, INT_MAX);
    if (count) o.repeat = *count;
    return count.has_value();
}

bool storeInterval(Options& o, const std::string& v) {
    const std::optional<int> ms = parseInteger(v, 0, kLongestInterval);
    if (ms) o.intervalMs = *ms;
    return ms.has_value();
}

bool storeQuiet(Options& o, const std::string&) {
    o.quiet = true;
    return true;
}

// Names must match in full, with no shortened forms. The pointer leads into the static table and
// so stays valid after the return.
const OptionEntry* findOption(const std::string& name) {
    for (const OptionEntry& entry : optionTable()) {
        if (name == entry.name) return &entry;
    }
    return nullptr;
}

// The search may match at position 0 only. A word such as "-5" is therefore an ordinary argument,
// while "--" alone counts as an option and is reported as unknown.
bool isOption(const std::string& word) { return word.rfind(kOptionPrefix, 0) == 0; }

}  // namespace

// Built at the first call and shared from then on. A null value name marks an option that takes no
// value; parseCommandLine relies on this to decide whether to use up the next word.
const std::vector<OptionEntry>& optionTable() {
    static const std::vector<OptionEntry> table = {
        {"--root", "DIR", "folder holding hardware\\<folder>\\ and img\\ (default: current)",
         storeRoot},
        {"--folder", "NAME", "device folder under hardware\\ (default: VORN)", storeFolder},
        {"--language", "N", "host language code page (default: 936)", storeLanguage},
        {"--translate", nullptr, "translate messages even in code page 936", storeTranslate},
        {"--translations", "FILE", "load this translation table", storeTranslations},
        {"--type", "TYPE", "read: card type em|mifare|id (or 8, 7, 1)", storeType},
        {"--repeat", "N", "read, poll: try up to N times (default: 1)", storeRepeat},
        {"--interval", "MS", "read, poll: pause between tries (default: 1000)", storeInterval},
        {"--quiet", nullptr, "read: ask the reader not to show messages", storeQuiet},
        {"--json", nullptr, "print one JSON object on standard output", storeJson},
        {"--help", nullptr, "show this help", storeHelp},
    };
    return table;
}

// Stops at the first error, with the options read up to there already stored. Options may stand
// before or after the command, and a repeated one is stored again over the earlier value.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine parsed;
    Options& options = parsed.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (!isOption(word)) {
            if (options.command.empty()) {
                options.command = word;
            } else {
                options.arguments.push_back(word);
            }
            continue;
        }
        const std::size_t equals = word.find('=');
        // Without '=' equals is npos and substr gives the whole word. Splitting at the first '='
        // turns "--root=a=b" into the name "--root" and the value "a=b".
        const std::string name = word.substr(0, equals);
        const OptionEntry* option = findOption(name);
        if (option == nullptr) {
            parsed.error = "unknown option '" + name + "'";
            return parsed;
        }
        std::string value;
        if (option->valueName == nullptr) {
            if (equals != std::string::npos) {
                parsed.error = "option " + name + " takes no value";
                return parsed;
            }
        } else if (equals != std::string::npos) {
            value = word.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // Moves the loop on past the value. The next word is taken as it stands, even when it
            // begins with "--".
            value = args[++i];
        } else {
            parsed.error = "option " + name + " needs " + option->valueName;
            return parsed;
        }
        if (!option->store(options, value)) {
            parsed.error = "bad value '" + value + "' for " + name;
            return parsed;
        }
    }
    return parsed;
}

const std::vector<CardTypeName>& cardTypeNames() {
    static const std::vector<CardTypeName> names = {
        {"em", HW_CARD_EM, "EM card"},
        {"mifare", HW_CARD_MIFARE, "Mifare card"},
        {"id", HW_CARD_ID_2ND, "identity card"},
    };
    return names;
}

std::optional<HW_CARD_TYPE> cardTypeFromText(const std::string& text) {
    for (const CardTypeName& name : cardTypeNames()) {
        // Takes the name or the number of the enum value, both as exact text, so "EM" is not
        // accepted for "em".
        if (text == name.name || text == std::to_string(name.type)) return name.type;
    }
    return std::nullopt;
}

std::string cardTypeLabel(HW_CARD_TYPE type) {
    for (const CardTypeName& name : cardTypeNames()) {
        if (name.type == type) return name.label;
    }
    return "card type " + std::to_string(type);
}

std::optional<int> parseInteger(const std::string& text, int low, int high) {
    int value = 0;
    const char* end = text.data() + text.size();
    const std::from_chars_result result = std::from_chars(text.data(), end, value);
    // from_chars takes no leading space or plus sign and reports overflow through ec. Comparing
    // ptr with the end refuses trailing characters, as in "12x".
    if (text.empty() || result.ec != std::errc() || result.ptr != end) return std::nullopt;
    if (value < low || value > high) return std::nullopt;
    return value;
}

}  // namespace vorn_host

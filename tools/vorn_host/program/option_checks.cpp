#include "tools/vorn_host/program/option_checks.h"

#include <climits>

#include "tools/vorn_host/output/labels.h"
#include "tools/vorn_host/program/command_line.h"
#include "tools/vorn_host/translations/translation.h"

namespace vorn_host {

std::string cardTypeChoices() {
    std::string names;
    std::string numbers;
    for (const CardTypeName& name : cardTypeNames()) {
        names += (names.empty() ? "" : "|") + std::string(name.name);
        numbers += (numbers.empty() ? "" : ", ") + std::to_string(name.type);
    }
    return tr("{1} (or {2})", {names, numbers});
}

CLI::Validator cardTypeValidator() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (cardTypeFromText(text)) return {};
            return tr("bad card type '{1}', expected {2}", {text, cardTypeChoices()});
        },
        "");
}

CLI::Validator blockDataValidator() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (parseBlockData(text)) return {};
            return tr("bad data '{1}' (1..{2} bytes as hex digits)",
                      {text, std::to_string(kBlockBytes)});
        },
        "");
}

// A whole number from low to high, read as CLI11 reads the option's value
// (so 0x10 is 16 here too); our words when it is not, and no text in the
// help's value names.
CLI::Validator range(int low, int high) {
    return CLI::Validator(
        [low, high](std::string& text) -> std::string {
            long long value = 0;
            if (CLI::detail::lexical_cast(text, value) && value >= low && value <= high) return {};
            if (high == INT_MAX) {
                return tr("'{1}' is not a whole number of {2} or more",
                          {text, std::to_string(low)});
            }
            return tr("'{1}' is not a whole number from {2} to {3}",
                      {text, std::to_string(low), std::to_string(high)});
        },
        "");
}

constexpr double kFastestReplay = 1000.0;

// The pace of a replay: a decimal number from 0 to kFastestReplay.
CLI::Validator speedValidator() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            double value = -1;
            if (text.find_first_not_of("0123456789.") == std::string::npos &&
                CLI::detail::lexical_cast(text, value) && value >= 0 && value <= kFastestReplay) {
                return {};
            }
            return tr("'{1}' is not a number from 0 to {2}", {text, "1000"});
        },
        "");
}

CLI::Validator languageValidator() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            if (languageFromOption(text)) return {};
            return tr("'{1}' is not a language of this program: zh or en", {text});
        },
        "");
}

}  // namespace vorn_host

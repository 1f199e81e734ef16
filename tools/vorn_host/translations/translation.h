// vorn-host's own texts in the site's language. Every text is written in
// English in the code, marked with tr() where it is shown (or N_() where it
// is only named, to be shown through tr() later), and translated in the
// .po file of this folder, which the build compiles into the program.
// Placeholders {1}..{9} stand for the values, so that a translation can
// put them in its own order.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace vorn_host {

enum class Language { English, Chinese };

// The language of a locale name as the system gives it ("zh_CN.UTF-8",
// "zh-TW", "zh", "en_US"): Chinese for any Chinese one, else English.
Language languageOfLocale(const std::string& locale);
// The words of --lang: "zh" or "en".
std::optional<Language> languageFromOption(const std::string& word);

// The language tr() gives, for the whole program; English until set.
void setLanguage(Language language);
Language currentLanguage();
// The current language as a page's lang attribute: "zh-CN" or "en".
const char* languageTag();

// The text in the current language, its placeholders {1}, {2}, ... filled
// with values in order. A text without a translation stays English.
std::string tr(const char* english, std::initializer_list<std::string> values = {});
// The same, with values that the caller gathers.
std::string tr(const char* english, const std::vector<std::string>& values);

// Marks a text for the translators where it is only named; tr() shows it.
constexpr const char* N_(const char* english) { return english; }

}  // namespace vorn_host

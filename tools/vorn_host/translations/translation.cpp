#include "tools/vorn_host/translations/translation.h"

#include <atomic>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tools/vorn_host/translations/zh_CN.h"

namespace vorn_host {

namespace {

std::atomic<Language> language{Language::English};

const std::unordered_map<std::string_view, const char*>& chinese() {
    // Built once, on the first Chinese lookup, and never deleted, so texts can still be translated
    // while other statics are destroyed at exit.
    static const auto* table = [] {
        auto* map = new std::unordered_map<std::string_view, const char*>();
        for (int i = 0; i < translations_zh_cn::kTranslationCount; ++i) {
            const auto& entry = translations_zh_cn::kTranslations[i];
            // emplace keeps the first entry if an English text occurs twice.
            map->emplace(entry.english, entry.translated);
        }
        return map;
    }();
    return *table;
}

std::string filled(const std::string& text, const std::vector<std::string>& values) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char digit = i + 2 < text.size() ? text[i + 1] : '\0';
        if (text[i] == '{' && digit >= '1' && digit <= '9' && text[i + 2] == '}') {
            const auto index = static_cast<std::size_t>(digit - '1');
            if (index < values.size()) {
                result += *(values.begin() + index);
                i += 2;
                continue;
            }
        }
        result += text[i];
    }
    return result;
}

}  // namespace

Language languageOfLocale(const std::string& locale) {
    // The third character must be a separator, so "zha" counts as English.
    const bool chinese = locale.size() >= 2 && (locale[0] == 'z' || locale[0] == 'Z') &&
                         (locale[1] == 'h' || locale[1] == 'H') &&
                         (locale.size() == 2 || locale[2] == '_' || locale[2] == '-' ||
                          locale[2] == '.' || locale[2] == '@');
    return chinese ? Language::Chinese : Language::English;
}

std::optional<Language> languageFromOption(const std::string& word) {
    if (word == "zh") return Language::Chinese;
    if (word == "en") return Language::English;
    return std::nullopt;
}

void setLanguage(Language chosen) { language.store(chosen); }

Language currentLanguage() { return language.load(); }

const char* languageTag() { return currentLanguage() == Language::Chinese ? "zh-CN" : "en"; }

std::string tr(const char* english, std::initializer_list<std::string> values) {
    return tr(english, std::vector<std::string>(values));
}

std::string tr(const char* english, const std::vector<std::string>& values) {
    const char* text = english;
    if (currentLanguage() == Language::Chinese) {
        const auto& table = chinese();
        if (const auto found = table.find(english); found != table.end()) text = found->second;
    }
    return filled(text, values);
}

}  // namespace vorn_host

#include "tools/host_check/check_report.h"

#include <cstring>

namespace host_check {

Language languageFromLocale(const std::string& locale) {
    if (locale.empty() || locale.rfind("zh", 0) == 0 || locale == "C" || locale == "POSIX") {
        return Language::Chinese;
    }
    return Language::English;
}

std::string Report::sentence(const char* id, const std::vector<std::string>& values) const {
    const char* pattern = id;
    for (const Sentence* s = kSentences; s->id != nullptr; ++s) {
        if (std::strcmp(s->id, id) == 0) {
            pattern = language_ == Language::Chinese ? s->chinese : s->english;
            break;
        }
    }
    std::string text;
    for (const char* p = pattern; *p != '\0'; ++p) {
        // {1} .. {9}: the value of that number.
        if (p[0] == '{' && p[1] >= '1' && p[1] <= '9' && p[2] == '}') {
            const auto index = static_cast<std::size_t>(p[1] - '1');
            if (index < values.size()) text += values[index];
            p += 2;
        } else {
            text += *p;
        }
    }
    return text;
}

void Report::check(bool passed, const char* id, const std::vector<std::string>& values,
                   const std::string& found) {
    ++checks_;
    if (!passed) ++failures_;
    out_ << sentence(passed ? "verdict-ok" : "verdict-failed", {}) << ' ' << sentence(id, values);
    if (!passed && !found.empty()) out_ << ' ' << sentence("found", {found});
    out_ << '\n';
}

void Report::note(const char* id, const std::vector<std::string>& values) {
    out_ << sentence(id, values) << '\n';
}

}  // namespace host_check

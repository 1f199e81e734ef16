// Language settings, translations and the message box.
#include "host/translation.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>

int g_systemLanguageCode = 936;
int g_enableTranslate = 0;

namespace {

struct Translations {
    std::mutex lock;
    std::map<std::pair<std::string, int>, std::string> texts;
};

Translations& translations() {
    static Translations* const all = new Translations;  // never freed: used at unload
    return *all;
}

std::atomic<int> boxes{0};

char* copyOf(const std::string& text) {
    char* const copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

}  // namespace

char* translateCode(const char* fileKey, int code, const char* text) {
    Translations& all = translations();
    std::lock_guard<std::mutex> hold(all.lock);
    const auto found = all.texts.find({fileKey != nullptr ? fileKey : "", code});
    return copyOf(found != all.texts.end() ? found->second : (text != nullptr ? text : ""));
}

void kelFreeText(char* text) { delete[] text; }

void kelSetTranslation(const char* fileKey, int code, const char* text) {
    Translations& all = translations();
    std::lock_guard<std::mutex> hold(all.lock);
    std::pair<std::string, int> key(fileKey != nullptr ? fileKey : "", code);
    if (text == nullptr) {
        all.texts.erase(key);
    } else {
        all.texts[std::move(key)] = text;
    }
}

int AllMessageBox(const char* text, unsigned int flags, unsigned int /*third*/) {
    ++boxes;
    std::fprintf(stderr, "box %u: %s\n", flags, text != nullptr ? text : "");
    std::fflush(stderr);
    return 1;
}

int kelBoxCount() { return boxes.load(); }

// vorn-host's Chinese catalogue against its glossary: one term per concept,
// the spacing around Latin words, and no sentence glued from separately
// translated fragments (a placeholder beside a Chinese character, a frame of
// placeholders alone). The check is shown failing on small catalogues first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Entry {
    std::string id;
    std::string text;  // the msgstr
};

struct Term {
    std::string english;
    std::string chinese;
    std::vector<std::string> wrong;
    std::vector<std::string> except;
};

struct Glossary {
    std::vector<Term> terms;
    std::vector<std::string> names;
    std::vector<std::string> layouts;
};

std::string readFile(const char* path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A quoted .po string without its quotes, its escapes undone.
std::string unquoted(const std::string& line) {
    const std::size_t open = line.find('"');
    const std::size_t close = line.rfind('"');
    std::string text;
    for (std::size_t i = open + 1; i < close; ++i) {
        if (line[i] == '\\' && i + 1 < close) {
            ++i;
            text += line[i] == 'n' ? '\n' : line[i];
        } else {
            text += line[i];
        }
    }
    return text;
}

std::vector<Entry> parseCatalogue(const std::string& po) {
    std::vector<Entry> entries;
    std::istringstream lines(po);
    std::string* open = nullptr;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("msgid ", 0) == 0) {
            entries.push_back({unquoted(line), ""});
            open = &entries.back().id;
        } else if (line.rfind("msgstr ", 0) == 0 && !entries.empty()) {
            entries.back().text = unquoted(line);
            open = &entries.back().text;
        } else if (!line.empty() && line[0] == '"' && open != nullptr) {
            *open += unquoted(line);
        } else {
            open = nullptr;
        }
    }
    entries.erase(
        std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return e.id.empty(); }),
        entries.end());
    return entries;
}

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, separator);) {
        if (!trimmed(part).empty()) parts.push_back(trimmed(part));
    }
    return parts;
}

Glossary parseGlossary(const std::string& text) {
    Glossary glossary;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("term: ", 0) == 0) {
            const std::vector<std::string> parts = split(line.substr(6), '|');
            const std::size_t equals = parts.at(0).find(" = ");
            Term term{parts[0].substr(0, equals), parts[0].substr(equals + 3), {}, {}};
            for (std::size_t i = 1; i < parts.size(); ++i) {
                if (parts[i].rfind("not ", 0) == 0) term.wrong = split(parts[i].substr(4), ',');
                if (parts[i].rfind("except ", 0) == 0) term.except = split(parts[i].substr(7), ';');
            }
            glossary.terms.push_back(term);
        } else if (line.rfind("name: ", 0) == 0) {
            glossary.names.push_back(trimmed(line.substr(6)));
        } else if (line.rfind("layout: ", 0) == 0) {
            glossary.layouts.push_back(line.substr(8));
        }
    }
    return glossary;
}

// UTF-8 as code points.
std::u32string decoded(const std::string& text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
            c = c << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        out += c;
        i += length;
    }
    return out;
}

bool isChinese(char32_t c) { return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF); }
bool isLatin(char32_t c) { return c < 0x80 && std::isalnum(static_cast<int>(c)) != 0; }
bool isPlaceholderEdge(char32_t c) { return c == U'{' || c == U'}'; }
bool isChinesePunctuation(char32_t c) {
    return std::u32string(U"，。：；（）“”、！？【】").find(c) != std::u32string::npos;
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The English as a word of the msgid, outside [ ] and the except phrases.
bool holdsTerm(std::string id, const Term& term) {
    id = lower(id);
    for (const std::string& phrase : term.except) {
        for (std::size_t at = id.find(lower(phrase)); at != std::string::npos;
             at = id.find(lower(phrase))) {
            id.replace(at, phrase.size(), " ");
        }
    }
    const std::string word = lower(term.english);
    for (std::size_t at = id.find(word); at != std::string::npos; at = id.find(word, at + 1)) {
        const char before = at == 0 ? ' ' : id[at - 1];
        const char after = at + word.size() < id.size() ? id[at + word.size()] : ' ';
        const auto joins = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
        if (!joins(before) && !joins(after) && before != '[' && after != ']' && before != '-' &&
            after != '-') {
            return true;
        }
    }
    return false;
}

// A msgid whose words are only placeholders and connectives.
bool isFrame(const std::string& id) {
    static const std::vector<std::string> kConnectives = {"is",    "are", "and", "or", "has",
                                                          "lacks", "but", "not", "of"};
    bool placeholder = false;
    std::string word;
    std::vector<std::string> words;
    for (std::size_t i = 0; i <= id.size(); ++i) {
        const char c = i < id.size() ? id[i] : ' ';
        if (c == '{' && i + 2 < id.size() && id[i + 2] == '}') {
            placeholder = true;
            i += 2;
            continue;
        }
        if (std::isalpha(static_cast<unsigned char>(c)) != 0) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(lower(word));
            word.clear();
        }
    }
    return placeholder && std::all_of(words.begin(), words.end(), [](const std::string& w) {
               return std::find(kConnectives.begin(), kConnectives.end(), w) != kConnectives.end();
           });
}

// The msgstr with each glossary name blanked, so that its own spelling
// passes the spacing rule.
std::u32string withoutNames(std::string text, const Glossary& glossary) {
    for (const std::string& name : glossary.names) {
        for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name)) {
            text.replace(at, name.size(), "N");
        }
    }
    return decoded(text);
}

std::vector<std::string> spacingProblems(const Entry& e, const Glossary& glossary) {
    std::vector<std::string> problems;
    const std::u32string t = withoutNames(e.text, glossary);
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        const char32_t a = t[i];
        const char32_t b = t[i + 1];
        if ((isChinese(a) && isPlaceholderEdge(b)) || (isPlaceholderEdge(a) && isChinese(b))) {
            problems.push_back("a placeholder glued to Chinese (a translated fragment?)");
        } else if ((isChinese(a) && isLatin(b)) || (isLatin(a) && isChinese(b))) {
            problems.push_back("no space between Chinese and a Latin word");
        } else if (a == U' ' && b == U' ') {
            problems.push_back("two spaces");
        } else if ((a == U' ' && isChinesePunctuation(b)) ||
                   (isChinesePunctuation(a) && b == U' ')) {
            problems.push_back("a space beside Chinese punctuation");
        }
    }
    return problems;
}

std::vector<std::string> problemsOf(const std::vector<Entry>& catalogue, const Glossary& glossary) {
    std::vector<std::string> problems;
    for (const Entry& e : catalogue) {
        const auto add = [&](const std::string& what) {
            problems.push_back("\"" + e.id + "\" -> \"" + e.text + "\": " + what);
        };
        for (const Term& term : glossary.terms) {
            for (const std::string& wrong : term.wrong) {
                if (e.text.find(wrong) != std::string::npos) {
                    add(wrong + " for \"" + term.english + "\": the term is " + term.chinese);
                }
            }
            if (holdsTerm(e.id, term) && e.text.find(term.chinese) == std::string::npos) {
                add("\"" + term.english + "\" without its term " + term.chinese);
            }
        }
        for (const std::string& problem : spacingProblems(e, glossary)) add(problem);
        if (isFrame(e.id) && std::find(glossary.layouts.begin(), glossary.layouts.end(), e.id) ==
                                 glossary.layouts.end()) {
            add("a frame of placeholders: its sentence is glued from fragments");
        }
    }
    return problems;
}

const Glossary& theGlossary() {
    static const Glossary glossary = parseGlossary(readFile(VORN_GLOSSARY));
    return glossary;
}

TEST(Catalogue, TheGlossaryIsRead) {
    EXPECT_GE(theGlossary().terms.size(), 10u);
    EXPECT_FALSE(theGlossary().names.empty());
    EXPECT_FALSE(theGlossary().layouts.empty());
}

// Each fault once, in a catalogue of one entry.
struct BrokenEntry {
    const char* fault;
    Entry entry;
};

TEST(Catalogue, TheCheckFindsEachFault) {
    const BrokenEntry broken[] = {
        {"a second word for host", {"the host reads it", "主机读取它"}},
        {"a second word for host beside the term",
         {"the host folder on this host", "此主机上的宿主文件夹"}},
        {"reads as in other words", {"{1} reads as {2}", "{1} 读作 {2}"}},
        {"a term left out", {"card reader", "读卡"}},
        {"no space before a Latin word", {"load the DLL", "加载DLL"}},
        {"no space after a Latin word", {"the DLL is loaded", "DLL已加载"}},
        {"no space after a digit", {"{1} bytes", "{1}字节"}},
        {"two spaces", {"port {1}", "端口  {1}"}},
        {"a space before Chinese punctuation", {"port {1}: open", "端口 {1} ：已打开"}},
        {"a space after Chinese punctuation", {"port {1}: open", "端口 {1}： 已打开"}},
        {"a fragment glued in", {"{1} is {2}, not a file", "{1} 是{2}，不是文件"}},
        {"a frame", {"{1} is {2}", "{1} 是 {2}"}},
    };
    for (const BrokenEntry& b : broken) {
        EXPECT_FALSE(problemsOf({b.entry}, theGlossary()).empty()) << b.fault;
    }
    const Entry good[] = {
        {"the host reads it", "宿主读取它"},
        {"load the DLL", "加载 DLL"},
        {"{1}: no answer", "{1}：无应答"},
        {"EM card", "EM卡"},
        {"the reads as written rule", "按所写读取的规则"},
        {"put it in tracing.ini ([trace] library=...)",
         "写在 tracing.ini 中（[trace] library=...）"},
    };
    for (const Entry& e : good) {
        EXPECT_EQ(problemsOf({e}, theGlossary()), std::vector<std::string>()) << e.id;
    }
}

TEST(Catalogue, EveryEntryKeepsTheGlossary) {
    const std::vector<Entry> catalogue = parseCatalogue(readFile(VORN_CATALOGUE));
    ASSERT_GT(catalogue.size(), 100u);
    const std::vector<std::string> problems = problemsOf(catalogue, theGlossary());
    std::string all;
    for (const std::string& p : problems) all += p + "\n";
    EXPECT_TRUE(problems.empty()) << all;
}

}  // namespace

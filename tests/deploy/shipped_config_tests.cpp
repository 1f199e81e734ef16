// The package's config.ini and the demo's: every key the plug-in reads, at
// the plug-in's own default, and no key that it does not read. The guide's
// tables of the keys and of the messages: a row for each, as the plug-in
// has it; and the messages, photo names, card numbers and counts that the
// guide shows elsewhere; and the Chinese troubleshooting page's sections
// against the English page's; and the maker's library's name, one fact in
// every text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "hardware_vorn/connection/reader_settings.h"
#include "hardware_vorn/connection/vendor_api.h"
#include "hardware_vorn/messages.h"
#include "hardware_vorn/reading/card_records.h"
#include "host/ini_file.h"
#include "platform/tooling.h"
#include "sample_cards.h"
#include "vendor/vrn_api.h"

namespace {

// The package's config.ini, and the demo's, which scripts/demo.sh lays out.
const char* const kShippedConfigs[] = {VORN_SHIPPED_CONFIG, VORN_DEMO_CONFIG};

class ShippedConfig : public ::testing::TestWithParam<const char*> {
  protected:
    host_ini::IniDocument config() const {
        std::optional<host_ini::IniDocument> document =
            host_ini::readIniFile(GetParam(), host_ini::Utf8Mark::OnLine1);
        EXPECT_TRUE(document.has_value()) << GetParam();
        return document.value_or(host_ini::IniDocument{});
    }
};

TEST_P(ShippedConfig, HoldsEveryKeyAtItsDefault) {
    const host_ini::IniDocument config = this->config();
    for (const vorn::Setting& setting : vorn::kSettings) {
        const std::optional<std::string> value =
            host_ini::lookup(config, setting.section, setting.key);
        ASSERT_TRUE(value.has_value()) << "[" << setting.section << "] " << setting.key;
        EXPECT_EQ(static_cast<std::int32_t>(host_ini::parseIntValue(*value)), setting.defaultValue)
            << "[" << setting.section << "] " << setting.key << "=" << *value;
    }
}

TEST_P(ShippedConfig, HoldsNoOtherKey) {
    std::set<std::pair<std::string, std::string>> known;
    for (const vorn::Setting& setting : vorn::kSettings) {
        known.emplace(host_ini::foldName(setting.section), host_ini::foldName(setting.key));
    }
    for (const host_ini::IniSection& section : config().sections) {
        for (const host_ini::IniEntry& entry : section.entries) {
            EXPECT_EQ(
                known.count({host_ini::foldName(section.name), host_ini::foldName(entry.key)}), 1u)
                << "[" << section.name << "] " << entry.key;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ShippedConfig, ::testing::ValuesIn(kShippedConfigs),
                         [](const auto& info) {
                             return std::string(info.param == kShippedConfigs[0] ? "Package"
                                                                                 : "Demo");
                         });

// The rows of the guide's table that starts with header, each split into
// its cells, blanks and backquotes dropped.
std::vector<std::vector<std::string>> guideTable(const std::string& file,
                                                 const std::string& header) {
    // The name is relative to the guide's folder, which the build passes in as VORN_GUIDE_DIR. A
    // file that does not open gives two failures, this one and the one for an empty table.
    std::ifstream in(std::string(VORN_GUIDE_DIR) + "/" + file);
    EXPECT_TRUE(in) << file;
    std::vector<std::vector<std::string>> rows;
    bool inTable = false;
    for (std::string line; std::getline(in, line);) {
        // Only the start of the line has to match, so a caller may name the first columns and
        // leave out the rest: "| section | key | default |" finds a table of five columns.
        if (line.rfind(header, 0) == 0) {
            inTable = true;
            continue;
        }
        if (!inTable) continue;
        // The first line that does not begin with "|" ends the table, and the rest of the file is
        // not read. A second table with the same header is therefore not seen.
        if (line.empty() || line[0] != '|') break;
        if (line.rfind("| ---", 0) == 0 || line.rfind("|---", 0) == 0) continue;
        std::vector<std::string> cells;
        // The leading "|" is cut off first, or each row would begin with an empty cell. The
        // closing one adds no cell, because getline finds nothing after it: "| a | b |" gives the
        // two cells a and b.
        std::istringstream cellsIn(line.substr(1));
        for (std::string cell; std::getline(cellsIn, cell, '|');) {
            std::string text;
            for (char c : cell) {
                if (c != '`') text += c;
            }
            const std::size_t first = text.find_first_not_of(' ');
            const std::size_t last = text.find_last_not_of(' ');
            // A cell of blanks alone has no first character to cut from and becomes an empty
            // string, so it still counts as a column.
            cells.push_back(first == std::string::npos ? "" : text.substr(first, last - first + 1));
        }
        rows.push_back(cells);
    }
    // Without this, a renamed header would give no rows, and a test that only loops over the rows
    // would have nothing to fail on.
    EXPECT_FALSE(rows.empty()) << file << ": no table " << header;
    return rows;
}

TEST(Guide, ConfigurationTableHasEveryKeyWithItsDefaultAndWhenItIsRead) {
    std::map<std::pair<std::string, std::string>, std::vector<std::string>> documented;
    for (const auto& row : guideTable("configuration.md", "| section | key | default |")) {
        // The cells are used by index up to row[4], so a row with another number of columns has to
        // stop the test before that. A "|" inside a cell also splits it and shows up here.
        ASSERT_EQ(row.size(), 5u) << row.front();
        // emplace refuses a pair that is already there, which is how a key documented twice is
        // noticed.
        EXPECT_TRUE(documented.emplace(std::make_pair(row[0], row[1]), row).second)
            << "[" << row[0] << "] " << row[1] << " twice";
    }
    for (const vorn::Setting& setting : vorn::kSettings) {
        const auto found = documented.find({setting.section, setting.key});
        ASSERT_NE(found, documented.end()) << "[" << setting.section << "] " << setting.key;
        const std::vector<std::string>& row = found->second;
        EXPECT_EQ(row[2], std::to_string(setting.defaultValue)) << setting.key;
        const char* when = setting.when == vorn::ReadWhen::EveryInitialisation
                               ? "every initialisation"
                               : "once per load";
        // The cell only has to begin with the phrase; the guide may add an explanation after it.
        EXPECT_EQ(row[4].rfind(when, 0), 0u) << setting.key << ": " << row[4];
        // Each matched row is taken out, so what is left after the loop are rows for keys that
        // kSettings does not have.
        documented.erase(found);
    }
    for (const auto& extra : documented) {
        ADD_FAILURE() << "[" << extra.first.first << "] " << extra.first.second
                      << " is not a key the plug-in reads";
    }
}

TEST(Guide, MessagesTableHasEveryMessageWithItsTextAndBox) {
    std::map<int, vorn::MessageId> byCode;
    // The loop relies on the ids running from 0 to UnknownError without gaps. A message added
    // after UnknownError would not be checked here, nor in the test of quoted messages below.
    for (int i = 0; i <= static_cast<int>(vorn::MessageId::UnknownError); ++i) {
        const auto id = static_cast<vorn::MessageId>(i);
        byCode.emplace(vorn::messageCode(id), id);
    }
    for (const auto& row : guideTable("messages.md", "| code | file key | text |")) {
        ASSERT_EQ(row.size(), 6u) << row.front();
        const auto found = byCode.find(std::stoi(row[0]));
        // Codes already matched have been erased from byCode, so a second row for the same code
        // also ends up here, although its code is one of the plug-in's.
        ASSERT_NE(found, byCode.end()) << "message " << row[0] << " is not the plug-in's";
        // The plug-in holds its texts in code page 936 and the guide is UTF-8, so the text is
        // converted before the two are compared.
        EXPECT_EQ(row[2], platform::cp936ToUtf8(vorn::messageText(found->second))) << row[0];
        // A box's flags word first; "–" for a text that is never shown.
        if (!row[4].empty() && row[4][0] >= '0' && row[4][0] <= '9') {
            // stoul stops at the first character that is no digit, so words after the number do no
            // harm: "16 (error)" is read as 16.
            EXPECT_EQ(std::stoul(row[4]), vorn::messageBoxFlags(found->second)) << row[0];
        }
        byCode.erase(found);
    }
    for (const auto& missing : byCode)
        ADD_FAILURE() << "message " << missing.first << " has no row";
}

// Wherever the guide quotes a message beside its code, in the forms it uses
// (vorn-host's lines and JSON, tables, headings, lists, in English and in
// Chinese), the text is the plug-in's.
TEST(Guide, EveryQuotedMessageIsThePluginsText) {
    std::map<int, std::string> texts;
    for (int i = 0; i <= static_cast<int>(vorn::MessageId::UnknownError); ++i) {
        const auto id = static_cast<vorn::MessageId>(i);
        texts.emplace(vorn::messageCode(id), platform::cp936ToUtf8(vorn::messageText(id)));
    }
    // In each pattern group 1 is the code and group 2 the text; the loop below depends on that. A
    // line can match several patterns, and each match is then checked and counted.
    const std::regex quotes[] = {
        std::regex(R"re(message (\d+) \[flags \d+\]: ([^`"]+))re"),
        std::regex(R"re("code":(\d+),"text":"([^"]*)")re"),
        std::regex(R"re(^\| (\d+) \| ([^|]+?) \|)re"),
        std::regex(R"re(^#+ Messages? (\d+): (.+)$)re"),
        std::regex(R"re(^#+ 消息 (\d+)：(.+)$)re"),
        std::regex(R"re(\*\*(\d+)\*\* (.+?)(:|：))re"),
        std::regex(R"re(message (\d+) "([^"]+)")re"),
    };
    std::size_t quoted = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VORN_GUIDE_DIR)) {
        if (entry.path().extension() != ".md") continue;
        std::ifstream in(entry.path());
        int lineNumber = 0;
        for (std::string line; std::getline(in, line);) {
            ++lineNumber;
            for (const std::regex& quote : quotes) {
                for (std::sregex_iterator m(line.begin(), line.end(), quote), end; m != end; ++m) {
                    const auto text = texts.find(std::stoi((*m)[1]));
                    const std::string shown = (*m)[2];
                    // Only texts beside a message's code, and only Chinese ones.
                    const bool chinese = std::any_of(shown.begin(), shown.end(), [](char c) {
                        // In UTF-8 each byte of a character outside ASCII is 0x80 or more. The
                        // cast is needed because char may be signed, and such a byte would then
                        // compare as negative.
                        return static_cast<unsigned char>(c) >= 0x80;
                    });
                    // An unknown code is skipped, not failed, because a number in these forms need
                    // not be a message code. A cell in plain ASCII beside a code, such as a key,
                    // is skipped as well.
                    if (text == texts.end() || !chinese) continue;
                    ++quoted;
                    EXPECT_EQ(shown, text->second)
                        << entry.path().filename().string() << ":" << lineNumber;
                }
            }
        }
    }
    // If the guide changed its way of quoting, the patterns could match nothing and the loop would
    // pass without checking; this count catches that.
    EXPECT_GT(quoted, 0u);
}

// The guide's pages and the READMEs (the project's and our readers'), each
// as one text whose wrapped lines are joined with a blank, as a reader
// reads them.
std::vector<std::pair<std::string, std::string>> guideTexts() {
    const std::filesystem::path project =
        (std::filesystem::path(VORN_GUIDE_DIR) / "..").lexically_normal();
    std::vector<std::filesystem::path> files = {project / "README.md"};
    for (const auto& reader : std::filesystem::directory_iterator(project / "readers")) {
        if (std::filesystem::exists(reader.path() / "README.md")) {
            files.push_back(reader.path() / "README.md");
        }
    }
    for (const auto& entry : std::filesystem::directory_iterator(VORN_GUIDE_DIR)) {
        if (entry.path().extension() == ".md") files.push_back(entry.path());
    }
    std::vector<std::pair<std::string, std::string>> texts;
    for (const std::filesystem::path& file : files) {
        std::ifstream in(file);
        EXPECT_TRUE(in) << file;
        std::string text;
        for (std::string line; std::getline(in, line);) {
            const std::size_t first = line.find_first_not_of(' ');
            if (!text.empty()) text += ' ';
            if (first != std::string::npos) text += line.substr(first);
        }
        texts.emplace_back(file.lexically_relative(project).generic_string(), text);
    }
    return texts;
}

// The "before" cells of the behaviour changes' table name the original
// contract's photo names, which this plug-in no longer gives.
std::string withoutBeforeCells(const std::string& file, std::string text) {
    if (file != "docs/behaviour-changes.md") return text;
    const std::regex row(R"re(\| \d+ \|[^|]*(?:\\\|[^|]*)*\|([^|]*(?:\\\|[^|]*)*)\|)re");
    std::string kept;
    std::size_t from = 0;
    for (std::sregex_iterator m(text.begin(), text.end(), row), end; m != end; ++m) {
        kept += text.substr(from, static_cast<std::size_t>(m->position(1)) - from);
        from = static_cast<std::size_t>(m->position(1) + m->length(1));
    }
    return kept + text.substr(from);
}

// Wherever the guide or the README writes a photo's name, whole or wrapped,
// it is a name the plug-in gives: the folder, the prefix and the suffix
// found from the plug-in itself, and a number part that is a placeholder
// (<identity number>, …), a number as the plug-in writes it (made safe, or
// empty), or the sample card's number masked as the log masks it.
TEST(Guide, EveryPhotoNameIsOneThePluginGives) {
    const std::string sample = vorn::photoFileName("1");
    const std::string folder = "img\\";
    ASSERT_EQ(sample.rfind(folder, 0), 0u) << sample;
    const std::string prefix = sample.substr(folder.size(), sample.find('1') - folder.size());
    const std::string suffix = sample.substr(sample.find('1') + 1);
    const std::string masked =
        vorn::loggedPhotoName(vorn::photoFileName(vorn_test::kIdentityNumber));
    const std::string ellipsis = "\xE2\x80\xA6";
    // Any name under img, and its part between the prefix and the suffix.
    const std::regex anyName(R"re(img[\\/]+((?:<[a-z ]+>|[^\s`"'|()\\/<])*?\.[a-z]+)(?![a-z]))re");
    const std::regex placeholder(R"re(<[a-z ]+>)re");

    std::size_t names = 0;
    for (const auto& [file, text] : guideTexts()) {
        const std::string checked = withoutBeforeCells(file, text);
        for (std::sregex_iterator m(checked.begin(), checked.end(), anyName), end; m != end; ++m) {
            ++names;
            const std::string name = (*m)[1];
            const std::string whole = folder + name;
            const bool framed = name.size() >= prefix.size() + suffix.size() &&
                                name.rfind(prefix, 0) == 0 &&
                                name.substr(name.size() - suffix.size()) == suffix;
            EXPECT_TRUE(framed) << file << ": " << whole << " is not " << prefix << "…" << suffix;
            if (!framed) continue;
            const std::string number =
                name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
            const bool given =
                std::regex_match(number, placeholder) || number == ellipsis ||
                (number.find('*') != std::string::npos ? whole == masked
                                                       : vorn::photoFileName(number) == whole);
            EXPECT_TRUE(given) << file << ": " << whole;
        }
    }
    EXPECT_GT(names, 0u);
}

// Wherever the guide shows a card number as an example (vorn-host's lines,
// the field list, the fault matrix's cards), it is the plug-in's text for a
// card the suites read: the sample EM and Mifare cards, or the EM card whose
// number bytes are 00 12 D6 87 (an identity card's number, 18 characters,
// is no card number). A change of the number's format leaves no example in
// the old one.
TEST(Guide, EveryCardNumberShownIsThePluginsTextForItsCard) {
    vorn::CardLookupBuffer em{};
    const std::uint8_t emBytes[] = {0x00, 0x00, 0x12, 0xD6, 0x87};
    std::copy(std::begin(emBytes), std::end(emBytes), em.bytes);
    const std::set<std::string> numbers = {vorn_test::kEmCardNumber, vorn_test::kMifareCardNumber,
                                           vorn::emCardNumber(em)};
    const std::regex shown(
        R"re((?:card number: |card |EM card \(|Mifare card \(|zero-padded \(`|"number":")([0-9A-Fa-f]{6,12})(?![0-9A-Za-z]))re");
    std::size_t examples = 0;
    for (const auto& [file, text] : guideTexts()) {
        for (std::sregex_iterator m(text.begin(), text.end(), shown), end; m != end; ++m) {
            ++examples;
            EXPECT_EQ(numbers.count((*m)[1]), 1u) << file << ": " << m->str();
        }
    }
    EXPECT_GE(examples, 8u);
}

// Counts that the guide writes in words: wherever it counts the maker's
// entries, the count is the entry list's.
TEST(Guide, EveryCountOfTheEntriesIsTheEntryLists) {
    const char* const words[] = {"zero",    "one",     "two",       "three",    "four",
                                 "five",    "six",     "seven",     "eight",    "nine",
                                 "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                 "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
    ASSERT_LT(vendor::kEntryCount, std::size(words));
    const std::regex counted(
        R"re(\b(zero|one|two|three|four|five|six|seven|eight|nine|ten|eleven|twelve|thirteen|fourteen|fifteen|sixteen|seventeen|eighteen|nineteen) (?:plain )?(?:`VRN_\*` )?(entries|entry names|entry points|exports)\b)re",
        std::regex::icase);
    std::size_t counts = 0;
    for (const auto& [file, text] : guideTexts()) {
        for (std::sregex_iterator m(text.begin(), text.end(), counted), end; m != end; ++m) {
            ++counts;
            std::string word = (*m)[1];
            std::transform(word.begin(), word.end(), word.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            EXPECT_EQ(word, words[vendor::kEntryCount]) << file << ": " << m->str();
        }
    }
    EXPECT_GT(counts, 0u);
}

// The maker's library's name is one fact: the plug-in's message texts,
// which keep their own wording, name that library, and vorn-host (its help,
// doctor's labels and advice, their translations) and the tracing library
// take the name from the plug-in instead of writing it.
TEST(LibraryName, EveryTextNamesTheOneLibrary) {
    const std::string name = vorn::kVendorLibraryName;
    std::size_t naming = 0;
    for (int i = 0; i <= static_cast<int>(vorn::MessageId::UnknownError); ++i) {
        const std::string text =
            platform::cp936ToUtf8(vorn::messageText(static_cast<vorn::MessageId>(i)));
        if (text.find(".dll") == std::string::npos) continue;
        ++naming;
        EXPECT_NE(text.find(name), std::string::npos) << text;
    }
    EXPECT_GT(naming, 0u);

    const std::string stem = name.substr(0, name.rfind('.'));
    const std::filesystem::path project =
        (std::filesystem::path(VORN_GUIDE_DIR) / "..").lexically_normal();
    const std::set<std::string> sources = {".cpp", ".h", ".po"};
    for (const char* folder : {"tools/vorn_host", "readers/tracing"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(project / folder)) {
            if (sources.count(entry.path().extension().string()) == 0) continue;
            std::ifstream in(entry.path());
            int lineNumber = 0;
            for (std::string line; std::getline(in, line);) {
                ++lineNumber;
                // What comments say is for the reader of the code.
                const bool poComment = entry.path().extension() == ".po" && line.rfind('#', 0) == 0;
                const std::string code = poComment ? "" : line.substr(0, line.find("//"));
                EXPECT_EQ(code.find(stem), std::string::npos)
                    << entry.path().lexically_relative(project).generic_string() << ":"
                    << lineNumber << ": " << line;
            }
        }
    }
}

// The Chinese troubleshooting page is a translation changed together with
// the English one: a section added to one page alone shows here.
TEST(Guide, ChineseTroubleshootingHasASectionForEachEnglishOne) {
    const auto sections = [](const std::string& file) {
        std::ifstream in(std::string(VORN_GUIDE_DIR) + "/" + file);
        EXPECT_TRUE(in) << file;
        std::vector<std::string> headings;
        for (std::string line; std::getline(in, line);) {
            // The blank after "##" limits this to second-level headings; "### " has a third "#" in
            // its place and is not counted.
            if (line.rfind("## ", 0) == 0) headings.push_back(line);
        }
        return headings;
    };
    const std::vector<std::string> english = sections("troubleshooting.md");
    const std::vector<std::string> chinese = sections("troubleshooting.zh-CN.md");
    std::string both;
    // Runs to the longer list and puts "-" where the shorter one has ended, so the message shows
    // the pages side by side. Only the numbers of sections are compared, as the titles are in
    // different languages.
    for (std::size_t i = 0; i < std::max(english.size(), chinese.size()); ++i) {
        both += "\n  " + (i < english.size() ? english[i] : "-") + " | " +
                (i < chinese.size() ? chinese[i] : "-");
    }
    EXPECT_EQ(english.size(), chinese.size()) << both;
}

}  // namespace

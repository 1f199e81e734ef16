// The package's config.ini: every key the plug-in reads, at the plug-in's
// own default, and no key that it does not read. The guide's tables of the
// keys and of the messages: a row for each, as the plug-in has it; and the
// messages and photo names that the guide quotes elsewhere; and the Chinese
// troubleshooting page's sections against the English page's.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "hardware_vorn/messages.h"
#include "hardware_vorn/reading/card_records.h"
#include "host/ini_file.h"
#include "platform/tooling.h"

namespace {

host_ini::IniDocument shippedConfig() {
    std::optional<host_ini::IniDocument> document =
        host_ini::readIniFile(VORN_SHIPPED_CONFIG, host_ini::Utf8Mark::OnLine1);
    // ASSERT_TRUE needs a function that returns void, so a file that cannot be read is reported
    // here without stopping. The empty document returned then makes the key lookup fail instead of
    // dereferencing an empty optional.
    EXPECT_TRUE(document.has_value()) << VORN_SHIPPED_CONFIG;
    return document.value_or(host_ini::IniDocument{});
}

TEST(ShippedConfig, HoldsEveryKeyAtItsDefault) {
    const host_ini::IniDocument config = shippedConfig();
    for (const vorn::Setting& setting : vorn::kSettings) {
        const std::optional<std::string> value =
            host_ini::lookup(config, setting.section, setting.key);
        // The value is dereferenced below, so a missing key has to end the test here; keys later
        // in kSettings are then not looked at.
        ASSERT_TRUE(value.has_value()) << "[" << setting.section << "] " << setting.key;
        // The parsed number is compared, not the text, and it is narrowed to the 32-bit type that
        // the defaults are compared in.
        EXPECT_EQ(static_cast<std::int32_t>(host_ini::parseIntValue(*value)), setting.defaultValue)
            << "[" << setting.section << "] " << setting.key << "=" << *value;
    }
}

TEST(ShippedConfig, HoldsNoOtherKey) {
    std::set<std::pair<std::string, std::string>> known;
    for (const vorn::Setting& setting : vorn::kSettings) {
        // Names are folded here and again at the lookup below. Both sides need it, or a key
        // spelled differently from kSettings but equal after folding would be reported as unknown.
        known.emplace(host_ini::foldName(setting.section), host_ini::foldName(setting.key));
    }
    // The document is a temporary. Binding the loop to its data member keeps the whole document
    // alive until the loop ends; an accessor function that returned a reference would not do so.
    for (const host_ini::IniSection& section : shippedConfig().sections) {
        for (const host_ini::IniEntry& entry : section.entries) {
            EXPECT_EQ(
                known.count({host_ini::foldName(section.name), host_ini::foldName(entry.key)}), 1u)
                << "[" << section.name << "] " << entry.key;
        }
    }
}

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

// Wherever the guide or the README writes a photo's name, it starts as the
// plug-in's names start.
TEST(Guide, EveryPhotoNameIsInThePluginsForm) {
    // The part of a name before the number, found from the plug-in itself.
    const std::string sample = vorn::photoFileName("1");
    const std::string folder = "img\\";
    ASSERT_EQ(sample.rfind(folder, 0), 0u) << sample;
    // The number is found as the first "1" in the sample, so neither the folder nor the prefix may
    // contain that digit. If the sample were "img\AB1.xyz", the "1" would be at 6, the prefix the
    // 2 characters from 4, "AB", and the suffix ".xyz".
    const std::string prefix = sample.substr(folder.size(), sample.find('1') - folder.size());
    const std::string suffix = sample.substr(sample.find('1') + 1);
    // Matches either slash, also doubled as in JSON, then letters or underscores, then a
    // placeholder such as <number> or at least six digits or X, then the extension. The prefix and
    // suffix are left open here so that a wrong one is still matched and then reported below.
    const std::regex name(R"re(img[\\/]+([A-Za-z_]*)(<[a-z ]+>|[0-9X]{6,})(\.[a-z]+))re");

    std::vector<std::filesystem::path> files = {std::filesystem::path(VORN_GUIDE_DIR) / ".." /
                                                "README.md"};
    for (const auto& entry : std::filesystem::directory_iterator(VORN_GUIDE_DIR)) {
        if (entry.path().extension() == ".md") files.push_back(entry.path());
    }
    std::size_t names = 0;
    for (const std::filesystem::path& file : files) {
        std::ifstream in(file);
        EXPECT_TRUE(in) << file;
        int lineNumber = 0;
        for (std::string line; std::getline(in, line);) {
            ++lineNumber;
            for (std::sregex_iterator m(line.begin(), line.end(), name), end; m != end; ++m) {
                ++names;
                EXPECT_EQ((*m)[1], prefix) << file.filename().string() << ":" << lineNumber;
                EXPECT_EQ((*m)[3], suffix) << file.filename().string() << ":" << lineNumber;
            }
        }
    }
    EXPECT_GT(names, 0u);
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

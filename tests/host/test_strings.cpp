// trim, split, formatString and the shared constants (host/services.h).
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "host/services.h"

// gtest would otherwise print the cases' raw bytes, padding included.
template <typename Case>
void printText(const Case& c, std::ostream* out) {
    *out << '"' << c.text << '"';
}

// Checks the string helpers with tables: a case struct holds the input and the expected result, a
// parameterised test compares one row, and the instantiation below it supplies the rows. A new
// case therefore needs only a new row. The PrintTo overloads are found through the case type, so
// they have to stay in its namespace.
struct TrimCase {
    std::string text;
    // A set of characters, not a sequence: "+-" strips "-+a+-" down to "a", whatever the order at
    // each end.
    const char* blanks;
    std::string expected;
};

void PrintTo(const TrimCase& c, std::ostream* out) { printText(c, out); }

class Trim : public testing::TestWithParam<TrimCase> {};

TEST_P(Trim, Cases) {
    EXPECT_EQ(trim(GetParam().text, GetParam().blanks), GetParam().expected)
        << "text: [" << GetParam().text << "]";
}

// Only the ends are stripped, so the two blanks inside " a  b " stay. An empty set strips nothing,
// text made up of blanks becomes empty, and bytes above 0x7F are kept.
INSTANTIATE_TEST_SUITE_P(
    Table, Trim,
    testing::Values(TrimCase{"", BLANK_CHARS, ""}, TrimCase{"   ", BLANK_CHARS, ""},
                    TrimCase{"abc", BLANK_CHARS, "abc"}, TrimCase{"  abc  ", BLANK_CHARS, "abc"},
                    TrimCase{"\t\r\n\v\fa b\f\v\n\r\t", BLANK_CHARS, "a b"},
                    TrimCase{" a  b ", BLANK_CHARS, "a  b"}, TrimCase{"xxaxx", "x", "a"},
                    TrimCase{"  a  ", "", "  a  "}, TrimCase{"-+a+-", "+-", "a"},
                    TrimCase{" \xD6\xD0 ", BLANK_CHARS, "\xD6\xD0"}));

// The table tests run under the suite name Table/Trim, so this plain test can use Trim without a
// clash. It leaves out the second argument to check the default set.
TEST(Trim, DefaultBlanks) { EXPECT_EQ(trim("\t x \n"), "x"); }

struct SplitCase {
    std::string text;
    std::string separator;
    // Drops empty parts; without it, separators at the ends or side by side yield empty strings.
    bool skipEmpty;
    // Trimming comes before the empty check: "a, ,b" with both flags gives a and b, while
    // skipEmpty alone keeps the " " part.
    bool trimParts;
    std::vector<std::string> expected;
};

void PrintTo(const SplitCase& c, std::ostream* out) { printText(c, out); }

class Split : public testing::TestWithParam<SplitCase> {};

TEST_P(Split, Cases) {
    const SplitCase& c = GetParam();
    EXPECT_EQ(split(c.text, c.separator, c.skipEmpty, c.trimParts), c.expected)
        << "text: [" << c.text << "] separator: [" << c.separator << "]";
}

using V = std::vector<std::string>;

// The separator matches as a whole, from the left: "a|||b" splits at the first two bars and leaves
// "|b", and "a|b" is not split at all. An empty separator gives the whole text as one part, to
// which both flags still apply. Empty text gives one empty part, or none with skipEmpty.
INSTANTIATE_TEST_SUITE_P(
    Table, Split,
    testing::Values(SplitCase{"a,b,c", ",", false, false, V{"a", "b", "c"}},
                    SplitCase{"a,,c", ",", false, false, V{"a", "", "c"}},
                    SplitCase{"a,,c", ",", true, false, V{"a", "c"}},
                    SplitCase{",a,", ",", false, false, V{"", "a", ""}},
                    SplitCase{",a,", ",", true, false, V{"a"}},
                    SplitCase{"", ",", false, false, V{""}}, SplitCase{"", ",", true, false, V{}},
                    SplitCase{"abc", ",", false, false, V{"abc"}},
                    SplitCase{" a , b ,c ", ",", false, true, V{"a", "b", "c"}},
                    SplitCase{" a , b ,c ", ",", false, false, V{" a ", " b ", "c "}},
                    SplitCase{"a, ,b", ",", true, true, V{"a", "b"}},
                    SplitCase{"a, ,b", ",", true, false, V{"a", " ", "b"}},
                    SplitCase{"a||b||||c", "||", false, false, V{"a", "b", "", "c"}},
                    SplitCase{"a||b||||c", "||", true, false, V{"a", "b", "c"}},
                    SplitCase{"a|b", "||", false, false, V{"a|b"}},
                    SplitCase{"a|||b", "||", false, false, V{"a", "|b"}},
                    SplitCase{"a,b", "", false, false, V{"a,b"}},
                    SplitCase{" a ", "", false, true, V{"a"}},
                    SplitCase{"", "", false, false, V{""}}, SplitCase{"", "", true, false, V{}}));

struct FormatCase {
    // Already formatted when the table is built, since each row has a different argument list; the
    // test body only compares.
    std::string produced;
    std::string expected;
};

void PrintTo(const FormatCase& c, std::ostream* out) { *out << '"' << c.expected << '"'; }

class Format : public testing::TestWithParam<FormatCase> {};

TEST_P(Format, Cases) { EXPECT_EQ(GetParam().produced, GetParam().expected); }

// Widths pad as in printf: %5d puts four blanks before 7, and %-3d puts two after 1. The last row
// checks that bytes above 0x7F pass through %s unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, Format,
    testing::Values(FormatCase{formatString("plain"), "plain"},
                    FormatCase{formatString("%s", ""), ""},
                    FormatCase{formatString("%d|%5d|%-3d|", 42, 7, 1), "42|    7|1  |"},
                    FormatCase{formatString("%u", 4294967295u), "4294967295"},
                    FormatCase{formatString("%08X", 0xBEEFu), "0000BEEF"},
                    FormatCase{formatString("%.2f", 3.14159), "3.14"},
                    FormatCase{formatString("%s=%c", "key", 'v'), "key=v"},
                    FormatCase{formatString("100%%"), "100%"},
                    FormatCase{formatString("%s", "\xD6\xD0\xCE\xC4"), "\xD6\xD0\xCE\xC4"}));

TEST(Format, AnyLength) {
    // The result has 10002 characters with the brackets, so the length must not be limited by a
    // fixed buffer.
    const std::string longText(10000, 'x');
    EXPECT_EQ(formatString("[%s]", longText.c_str()), "[" + longText + "]");
    // Exactly at the inner buffer's edges.
    for (std::size_t n : {254u, 255u, 256u, 257u}) {
        // With the terminating null, 255 characters need 256 bytes and 256 need 257, so the
        // lengths fall on both sides of that boundary. A cut-off last character would show as a
        // mismatch, with n in the message.
        const std::string text(n, 'y');
        EXPECT_EQ(formatString("%s", text.c_str()), text) << n;
    }
}

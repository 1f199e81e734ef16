// The host check's report: one line per check, in the reader's language,
// and whether any failed.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace host_check {

enum class Language { Chinese, English };

// The language of the system's user: Chinese unless the user's is another.
Language languageFromLocale(const std::string& locale);

// One sentence of the report in both languages, found by its id; {1}, {2}
// stand for its values, so each language keeps its own word order.
struct Sentence {
    const char* id;
    const char* chinese;
    const char* english;
};
extern const Sentence kSentences[];

class Report {
  public:
    Report(std::ostream& out, Language language) : out_(out), language_(language) {}

    // Writes the check's verdict and sentence; found, when it failed, is
    // what the check saw instead.
    void check(bool passed, const char* id, const std::vector<std::string>& values = {},
               const std::string& found = {});
    // A line with no verdict: what was set up, the summary.
    void note(const char* id, const std::vector<std::string>& values = {});
    int checks() const { return checks_; }
    int failures() const { return failures_; }

  private:
    std::string sentence(const char* id, const std::vector<std::string>& values) const;

    std::ostream& out_;
    Language language_;
    int checks_ = 0;
    int failures_ = 0;
};

}  // namespace host_check

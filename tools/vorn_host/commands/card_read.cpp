// vorn-host read and poll: one try, and --repeat around it. --watch is in
// card_watch.cpp, the photo's diagnosis in card_photo.cpp and --page in
// card_page_file.cpp.
#include <algorithm>
#include <functional>

#include "host/seams.h"
#include "platform/console.h"
#include "platform/platform.h"
#include "platform/tooling.h"
#include "tools/vorn_host/commands/card_read_parts.h"
#include "tools/vorn_host/translations/translation.h"

namespace vorn_host {

namespace {

constexpr int kCardNumberBlock = -1;
constexpr int kIcSuccess = 0;
// Both a number card and an identity card give their number in this field.
constexpr std::size_t kNumberField = 4;
// Pauses between tries are slept in slices, so an interrupt ends them soon.
constexpr int kPauseSliceMs = 100;

std::vector<std::string> toUtf8(const std::vector<std::string>& texts) {
    std::vector<std::string> converted;
    converted.reserve(texts.size());
    for (const std::string& text : texts) converted.push_back(platform::cp936ToUtf8(text));
    return converted;
}

// "try k of N" on standard error, when that is a terminal, overwritten in
// place; the next line of the output, or the end of the tries, wipes it.
class Progress {
  public:
    explicit Progress(Session& s) : output_(s.output), shown_(s.options.repeat > 1 && s.progress) {}
    ~Progress() { output_.clearProgress(); }
    void show(int attempt, int of) {
        if (!shown_) return;
        output_.progress(tr("try {1} of {2}", {std::to_string(attempt), std::to_string(of)}));
    }

  private:
    Printer& output_;
    bool shown_;
};

CardRead attemptTypedRead(Session& s, bool showMessages) {
    auto* reader = dynamic_cast<ItfCardReader2nd*>(s.device);
    CardRead read;
    read.command = "read";
    read.type = *s.options.cardType;
    std::vector<std::string> fields;
    read.ok = reader != nullptr && reader->readCard(fields, *s.options.cardType, showMessages, 0);
    if (read.ok) {
        read.fields = toUtf8(fields);
        if (read.fields.size() > kNumberField) read.number = read.fields[kNumberField];
        describePhoto(reader, fields.size() > kNumberField ? fields[kNumberField] : "", read);
    }
    return read;
}

CardRead attemptPoll(Session& s) {
    auto* ic = dynamic_cast<ItfCardReaderIC*>(s.device);
    CardRead read;
    read.command = "poll";
    std::string number;
    read.ok = ic != nullptr &&
              ic->read(number, kCardNumberBlock, false, nullptr, nullptr, 0, nullptr) == kIcSuccess;
    if (read.ok) {
        read.number = platform::cp936ToUtf8(number);
        describePhoto(dynamic_cast<ItfCardReader2nd*>(s.device), number, read);
    }
    return read;
}

// Runs attempt up to --repeat times, pausing --interval between tries,
// until it succeeds or an interrupt comes.
ExitCode tryRepeatedly(Session& s, const Attempt& attempt) {
    Progress progress(s);
    CardRead read;
    int count = 0;
    while (count < s.options.repeat) {
        if (count > 0) pauseBetweenTries(s.options.intervalMs);
        if (platform::interruptRequested()) break;
        ++count;
        progress.show(count, s.options.repeat);
        read = observedTry(s, attempt);
        if (read.ok) break;
    }
    read.attempts = count;
    read.interrupted = platform::interruptRequested();
    writeCardPage(s, read,
                  read.ok ? tr("card read")
                  : read.attempts == 1
                      ? tr("no card after 1 try")
                      : tr("no card after {1} tries", {std::to_string(read.attempts)}));
    s.output.cardRead(read);
    if (read.interrupted) return ExitCode::Interrupted;
    return read.ok ? ExitCode::Ok : ExitCode::NoCard;
}

}  // namespace

void pauseBetweenTries(int milliseconds) {
    int remaining = milliseconds;
    while (remaining > 0 && !platform::interruptRequested()) {
        const int slice = std::min(remaining, kPauseSliceMs);
        platform::sleepMs(static_cast<std::uint32_t>(slice));
        remaining -= slice;
    }
}

CardRead observedTry(Session& s, const Attempt& attempt) {
    host_seam::clearJournal();  // this try's file moves only; keeps the journal small
    const std::size_t before = s.observed.events.size();
    CardRead read = attempt();
    read.events = s.observed.events.size() - before;
    return read;
}

ExitCode runRead(Session& s) {
    // While watching, no card is the usual answer: no box for it.
    const bool showMessages = !s.options.quiet && !s.options.watch;
    const Attempt attempt = [&s, showMessages] { return attemptTypedRead(s, showMessages); };
    if (s.options.watch) return watchCards(s, attempt, "read", *s.options.cardType);
    return tryRepeatedly(s, attempt);
}

ExitCode runPoll(Session& s) {
    const Attempt attempt = [&s] { return attemptPoll(s); };
    if (s.options.watch) return watchCards(s, attempt, "poll", 0);
    return tryRepeatedly(s, attempt);
}

}  // namespace vorn_host

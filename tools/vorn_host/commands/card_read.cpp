// vorn-host read and poll: the tries, --repeat and --watch around them,
// why an identity card's photo is not in place, and the card's page.
#include <algorithm>
#include <ctime>
#include <functional>

#include "hardware_vorn/reading/card_records.h"
#include "host/seams.h"
#include "platform/console.h"
#include "platform/platform.h"
#include "platform/site_files.h"
#include "platform/tooling.h"
#include "tools/vorn_host/card_page/card_page.h"
#include "tools/vorn_host/commands/command.h"
#include "tools/vorn_host/host/reader_presence.h"
#include "tools/vorn_host/host/site.h"
#include "tools/vorn_host/html/html.h"
#include "tools/vorn_host/output/labels.h"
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

void pause(int milliseconds) {
    int remaining = milliseconds;
    while (remaining > 0 && !platform::interruptRequested()) {
        const int slice = std::min(remaining, kPauseSliceMs);
        platform::sleepMs(static_cast<std::uint32_t>(slice));
        remaining -= slice;
    }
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

// Why the photo of this identity read is not in place, from the host's own
// file move during the read (in the host journal, which each try clears);
// empty when it was moved there.
std::string photoProblem(const std::string& headFileName) {
    const std::vector<host_seam::FileMoveCall> moves = host_seam::journal().fileMoves;
    const auto move = std::find_if(moves.rbegin(), moves.rend(),
                                   [&](const auto& m) { return m.target == headFileName; });
    const bool there = platform::fileExists(absoluteHostPath(headFileName));
    if (move == moves.rend()) {
        return there ? tr("not moved: the reader gave no bitmap to move (its photo file is "
                          "missing or is not a bitmap); the file there is from an earlier read")
                     : tr("not moved: the reader gave no bitmap to move (its photo file is "
                          "missing or is not a bitmap)");
    }
    if (move->result != 0) {
        // The maker's library names its photo file with a path of the system.
        const std::string source = platform::systemToUtf8(move->source);
        switch (platform::replacing(absoluteHostPath(headFileName))) {
            case platform::Replacing::ReadOnly:
                return tr(
                    "not moved: the photo there is from an earlier read and read-only, so {1} "
                    "could not replace it; clear its read-only attribute or delete it",
                    {source});
            case platform::Replacing::Held:
                return tr(
                    "not moved: another program holds the photo there open, so {1} could not "
                    "replace it; close that program (a picture viewer, a scan)",
                    {source});
            case platform::Replacing::Folder:
                return tr(
                    "not moved: a folder has the photo's name, so {1} could not be moved there; "
                    "remove that folder",
                    {source});
            case platform::Replacing::Possible:
                break;
        }
        return tr(
            "not moved: moving {1} there was refused; vorn-host doctor tells whether the "
            "img folder is there and writable",
            {source});
    }
    return there ? "" : tr("moved, but gone since");
}

// number: as the reader gave it (code page 936).
void describePhoto(ItfCardReader2nd* reader, const std::string& number, CardRead& read) {
    if (reader == nullptr) return;
    const std::string head = reader->getHeadFileName();
    // A number card keeps the head file name of an earlier identity read:
    // only the photo named after this card's number is this card's.
    read.identityCard = !head.empty() && head == vorn::photoFileName(number);
    if (!read.identityCard) return;
    read.photo = platform::cp936ToUtf8(platform::nativePath(head));
    read.photoProblem = photoProblem(head);
    // Only a photo this read moved there counts: an earlier read's file is
    // no proof.
    read.photoExists = read.photoProblem.empty();
}

// A watched page reloads itself this often, so a counter can leave it open.
constexpr int kWatchedPageRefreshSeconds = 2;

// The photo that this read moved into place, decoded for the page.
void addPhoto(Session& s, const CardRead& read, card_page::CardView& view) {
    auto* reader = dynamic_cast<ItfCardReader2nd*>(s.device);
    if (read.photoExists && reader != nullptr) {
        const auto bitmap =
            platform::regularFileContent(absoluteHostPath(reader->getHeadFileName()));
        view.photo = bitmap ? card_page::photoFromBitmap(*bitmap) : std::nullopt;
        if (!view.photo) view.photoProblem = tr("{1}: no bitmap that can be shown", {read.photo});
    } else {
        view.photoProblem = read.photoProblem.empty() ? tr("no photo") : read.photoProblem;
    }
}

// --page: the card as read, or the reader without a card, written only when
// asked, since it holds personal data.
void writePage(Session& s, CardRead& read, const std::string& status, int refreshSeconds = 0) {
    if (s.options.page.empty()) return;
    card_page::CardView view;
    view.time = localTimeNow();
    view.port = portName(s.device->openPort);
    view.status = status;
    view.refreshSeconds = refreshSeconds;
    if (read.ok) {
        const auto names = s.device->getSupportedCardType();
        const auto type = static_cast<HW_CARD_TYPE>(read.identityCard ? HW_CARD_ID_2ND : read.type);
        const auto name = names.find(type);
        if (name != names.end()) view.cardName = platform::cp936ToUtf8(name->second);
        view.number = read.number;
        view.face = read.identityCard ? card_page::Face::Identity : card_page::Face::NumberCard;
        view.fields = read.fields;
        if (read.identityCard) addPhoto(s, read, view);
    }
    read.page = platform::systemToUtf8(s.options.page);
    std::string reason;
    if (!html::writePage(s.options.page, card_page::page(view), reason)) read.pageProblem = reason;
}

// One try of the command; the observations start afresh for each try.
using Attempt = std::function<CardRead()>;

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

CardRead observedTry(Session& s, const Attempt& attempt) {
    host_seam::clearJournal();  // this try's file moves only; keeps the journal small
    const std::size_t before = s.observed.events.size();
    CardRead read = attempt();
    read.events = s.observed.events.size() - before;
    return read;
}

// Runs attempt up to --repeat times, pausing --interval between tries,
// until it succeeds or an interrupt comes.
ExitCode tryRepeatedly(Session& s, const Attempt& attempt) {
    Progress progress(s);
    CardRead read;
    int count = 0;
    while (count < s.options.repeat) {
        if (count > 0) pause(s.options.intervalMs);
        if (platform::interruptRequested()) break;
        ++count;
        progress.show(count, s.options.repeat);
        read = observedTry(s, attempt);
        if (read.ok) break;
    }
    read.attempts = count;
    read.interrupted = platform::interruptRequested();
    writePage(s, read,
              read.ok ? tr("card read")
              : read.attempts == 1
                  ? tr("no card after 1 try")
                  : tr("no card after {1} tries", {std::to_string(read.attempts)}));
    s.output.cardRead(read);
    if (read.interrupted) return ExitCode::Interrupted;
    return read.ok ? ExitCode::Ok : ExitCode::NoCard;
}

// The reader of a watch was lost and its port is listed again: the plug-in's
// port handle is stale, so the reader is brought up afresh, as the program
// brings it up before the command.
bool bringUpAgain(Session& s) {
    s.device->terminate();
    return s.device->initialize();
}

// Tries until interrupted; shows each card once when it arrives and once
// when it is taken away (or replaced by another). Where the system's list
// of serial ports tells, also when the reader is lost and when it is back:
// a card on a lost reader is shown taken away first, and one on the reader
// when it comes back arrives after it.
ExitCode watch(Session& s, const Attempt& attempt, const std::string& command, int type) {
    CardRead present;
    int cards = 0;
    int count = 0;
    const std::string since = localTimeNow();
    ReaderPresence presence(s.device->openPort, s.serialPortListed);
    bool up = true;  // false while bringing the reader up again fails
    writePage(s, present, tr("no card; watching since {1}", {since}), kWatchedPageRefreshSeconds);
    while (!platform::interruptRequested()) {
        if (count > 0) pause(s.options.intervalMs);
        if (platform::interruptRequested()) break;
        ++count;
        const PresenceStep step = presence.step();
        if (step == PresenceStep::StillLost) continue;
        if (step == PresenceStep::Lost) {
            if (present.ok) s.output.cardLeft(present);
            present = CardRead{};
            s.output.readerChanged({command, type, presence.port(), false});
            CardRead none;
            writePage(s, none,
                      tr("reader lost: {1} is gone from the system's serial ports",
                         {portName(presence.port())}),
                      kWatchedPageRefreshSeconds);
            continue;
        }
        if (step == PresenceStep::Back) {
            s.output.readerChanged({command, type, presence.port(), true});
            up = false;
        }
        if (!up) {
            // Tried again at each later step; the plug-in's box says why not.
            up = bringUpAgain(s);
            if (!up) continue;
            presence.reopened(s.device->openPort);
            CardRead none;
            writePage(s, none, tr("no card; reader back since {1}", {localTimeNow()}),
                      kWatchedPageRefreshSeconds);
        }
        CardRead read = observedTry(s, attempt);
        if (read.ok && present.ok && read.number == present.number) continue;
        if (present.ok) {
            s.output.cardLeft(present);
            CardRead none;
            writePage(s, none, tr("card {1} taken away", {present.number}),
                      kWatchedPageRefreshSeconds);
        }
        present = read;
        if (read.ok) {
            read.attempts = count;
            writePage(s, read, tr("card on the reader"), kWatchedPageRefreshSeconds);
            s.output.cardArrived(read);
            ++cards;
        }
        s.observed.events.clear();  // shown with their card; a watch may run for days
    }
    CardRead last = present;
    writePage(s, last, tr("watch ended"));
    s.output.watchEnded(command, type, cards, true);
    return ExitCode::Interrupted;
}

}  // namespace

ExitCode runRead(Session& s) {
    // While watching, no card is the usual answer: no box for it.
    const bool showMessages = !s.options.quiet && !s.options.watch;
    const Attempt attempt = [&s, showMessages] { return attemptTypedRead(s, showMessages); };
    if (s.options.watch) return watch(s, attempt, "read", *s.options.cardType);
    return tryRepeatedly(s, attempt);
}

ExitCode runPoll(Session& s) {
    const Attempt attempt = [&s] { return attemptPoll(s); };
    if (s.options.watch) return watch(s, attempt, "poll", 0);
    return tryRepeatedly(s, attempt);
}

}  // namespace vorn_host

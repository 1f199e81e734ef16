// read --watch and poll --watch: each card once when it arrives and once
// when it is taken away, and the reader lost and back.
#include "platform/console.h"
#include "platform/platform.h"
#include "tools/vorn_host/commands/card_read_parts.h"
#include "tools/vorn_host/host/reader_presence.h"
#include "tools/vorn_host/host/site.h"
#include "tools/vorn_host/output/labels.h"
#include "tools/vorn_host/translations/translation.h"

namespace vorn_host {

namespace {

// The reader of a watch was lost and its port is listed again: the plug-in's
// port handle is stale, so the reader is brought up afresh, as the program
// brings it up before the command.
bool bringUpAgain(Session& s) {
    s.device->terminate();
    return s.device->initialize();
}

}  // namespace

// Tries until interrupted; shows each card once when it arrives and once
// when it is taken away (or replaced by another). Where the system's list
// of serial ports tells, also when the reader is lost and when it is back:
// a card on a lost reader is shown taken away first, and one on the reader
// when it comes back arrives after it.
ExitCode watchCards(Session& s, const Attempt& attempt, const std::string& command, int type) {
    CardRead present;
    int cards = 0;
    int count = 0;
    const std::string since = localTimeNow();
    ReaderPresence presence(s.device->openPort, s.serialPortListed);
    bool up = true;  // false while bringing the reader up again fails
    writeCardPage(s, present, tr("no card; watching since {1}", {since}),
                  kWatchedPageRefreshSeconds);
    while (!platform::interruptRequested()) {
        if (count > 0) pauseBetweenTries(s.options.intervalMs);
        if (platform::interruptRequested()) break;
        ++count;
        const PresenceStep step = presence.step();
        if (step == PresenceStep::StillLost) continue;
        if (step == PresenceStep::Lost) {
            if (present.ok) s.output.cardLeft(present);
            present = CardRead{};
            s.output.readerChanged({command, type, presence.port(), false});
            CardRead none;
            writeCardPage(s, none,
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
            writeCardPage(s, none, tr("no card; reader back since {1}", {localTimeNow()}),
                          kWatchedPageRefreshSeconds);
        }
        CardRead read = observedTry(s, attempt);
        if (read.ok && present.ok && read.number == present.number) continue;
        if (present.ok) {
            s.output.cardLeft(present);
            CardRead none;
            writeCardPage(s, none, tr("card {1} taken away", {present.number}),
                          kWatchedPageRefreshSeconds);
        }
        present = read;
        if (read.ok) {
            read.attempts = count;
            writeCardPage(s, read, tr("card on the reader"), kWatchedPageRefreshSeconds);
            s.output.cardArrived(read);
            ++cards;
        }
        s.observed.events.clear();  // shown with their card; a watch may run for days
    }
    CardRead last = present;
    writeCardPage(s, last, tr("watch ended"));
    s.output.watchEnded(command, type, cards, true);
    return ExitCode::Interrupted;
}

}  // namespace vorn_host

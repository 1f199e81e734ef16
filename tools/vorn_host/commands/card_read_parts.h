// What read and poll share between their files: one try, the pause between
// tries, the photo's diagnosis, the card's page and the watch.
#pragma once

#include <functional>
#include <string>

#include "tools/vorn_host/commands/command.h"

namespace vorn_host {

// One try of the command; the observations start afresh for each try.
using Attempt = std::function<CardRead()>;

// A watched page reloads itself this often, so a counter can leave it open.
constexpr int kWatchedPageRefreshSeconds = 2;

// card_read.cpp
CardRead observedTry(Session& s, const Attempt& attempt);
void pauseBetweenTries(int milliseconds);

// card_photo.cpp: whether this read is an identity card's, and where its
// photo is or why it is not in place. number: as the reader gave it (code
// page 936).
void describePhoto(ItfCardReader2nd* reader, const std::string& number, CardRead& read);

// card_page_file.cpp: --page, the card as read or the reader without a
// card, written only when asked, since it holds personal data.
void writeCardPage(Session& s, CardRead& read, const std::string& status, int refreshSeconds = 0);

// card_watch.cpp: --watch, tries until interrupted.
ExitCode watchCards(Session& s, const Attempt& attempt, const std::string& command, int type);

}  // namespace vorn_host

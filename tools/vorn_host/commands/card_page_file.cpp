// read and poll: --page, the card as read with its photo, as a page.
#include <optional>

#include "platform/platform.h"
#include "platform/site_files.h"
#include "platform/tooling.h"
#include "tools/vorn_host/card_page/card_page.h"
#include "tools/vorn_host/commands/card_read_parts.h"
#include "tools/vorn_host/host/site.h"
#include "tools/vorn_host/html/html.h"
#include "tools/vorn_host/output/labels.h"
#include "tools/vorn_host/translations/translation.h"

namespace vorn_host {

namespace {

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

}  // namespace

void writeCardPage(Session& s, CardRead& read, const std::string& status, int refreshSeconds) {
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

}  // namespace vorn_host

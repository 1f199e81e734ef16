// The card as read, on one page that a person checks by eye: the identity
// card's two faces with its photo, or a number card's number. The page
// holds personal data; vorn-host writes it only when asked (--page).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vorn_host::card_page {

struct Photo {
    int width = 0;
    int height = 0;
    std::string png;
};

// A bitmap file decoded and encoded as PNG, rows top first as the bitmap
// means them; nullopt when the bytes are no bitmap that can be decoded.
std::optional<Photo> photoFromBitmap(const std::string& bmp);

enum class Face { Identity, NumberCard, NoCard };

struct CardView {
    Face face = Face::NoCard;
    std::string cardName;             // the host's name of the card type, UTF-8
    std::string number;               // UTF-8
    std::vector<std::string> fields;  // the read's fields, UTF-8 (identity: name first)
    std::optional<Photo> photo;
    std::string photoProblem;  // shown where the photo would be, UTF-8
    std::string time;          // local time of the read, ISO 8601
    std::string port;          // the reader's port as vorn-host names it
    std::string status;        // a line above the card: "card read", "no card since ..."
    int refreshSeconds = 0;    // a watched page reloads itself
};

// The whole page, UTF-8.
std::string page(const CardView& view);

}  // namespace vorn_host::card_page

// The page's layout: the identity card's front (name, sex, nation, birth,
// address, number, photo) and back (authority, validity) side by side, in
// the card's own proportions and with the labels printed on the card.
#include "tools/vorn_host/card_page/card_page.h"

#include "tools/vorn_host/html/html.h"
#include "tools/vorn_host/translations/translation.h"

namespace vorn_host::card_page {

namespace {

// The positions of the identity fields in a read's field list.
enum IdentityField {
    // These are indexes into CardView::fields, so their order must follow the read's list and not
    // the page: the identity number is 4 and the address 5, though the page prints the address
    // above the number.
    kName,
    kSex,
    kNation,
    kBirth,
    kIdentityNumber,
    kAddress,
    kAuthority,
    kValidFrom,
    kValidTo,
};

constexpr const char* kStyle =
    "body{font-family:\"Microsoft YaHei\",\"SimSun\",\"Noto Sans CJK SC\",sans-serif;"
    "background:#f4f4f4;margin:24px;color:#222}\n"
    ".personal-data{font-size:14px;color:#a33;font-weight:bold;margin:0 0 8px}\n"
    ".status{font-size:14px;color:#555;margin-bottom:12px}\n"
    ".faces{display:flex;flex-wrap:wrap;gap:24px}\n"
    ".face{position:relative;width:428px;height:270px;border-radius:14px;"
    "background:#eef3f7;border:1px solid #9ab;box-shadow:0 1px 4px #0003;overflow:hidden}\n"
    ".face .row{position:absolute;left:24px;font-size:15px}\n"
    ".face .label{color:#3a6ea5;margin-right:10px;font-size:13px}\n"
    "#photo-box{position:absolute;right:22px;top:34px;width:102px;height:126px;"
    "border:1px dashed #9ab;font-size:12px;color:#a33;overflow:hidden}\n"
    "#photo{display:block;width:102px;height:126px;image-rendering:pixelated}\n"
    ".back h1{position:absolute;left:0;right:0;top:56px;margin:0;text-align:center;"
    "font-size:24px;letter-spacing:6px}\n"
    ".back h2{position:absolute;left:0;right:0;top:100px;margin:0;text-align:center;"
    "font-size:30px;letter-spacing:10px}\n"
    ".number{font-size:40px;letter-spacing:4px;position:absolute;left:24px;top:110px}\n"
    ".meta{margin-top:16px;font-size:13px;color:#555}\n";

// A list shorter than expected gives empty text for the missing fields, so a partial read still
// makes a page. The index must not be negative; the enum's values start at 0.
std::string field(const std::vector<std::string>& fields, int index) {
    return index < static_cast<int>(fields.size()) ? fields[static_cast<std::size_t>(index)] : "";
}

// Checks the form only: exactly eight ASCII digits, so 20211399 passes too. That is enough for the
// callers' fixed substr positions to exist and for std::stoi not to throw.
bool isDate(const std::string& text) {
    if (text.size() != 8) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// 19930415 as the front prints it, "1993年4月15日"; other text as it is.
std::string birthText(const std::string& text) {
    if (!isDate(text)) return text;
    // Going through std::stoi drops the leading zero of month and day, "04" to 4, while the year
    // stays text.
    return text.substr(0, 4) + "年" + std::to_string(std::stoi(text.substr(4, 2))) + "月" +
           std::to_string(std::stoi(text.substr(6, 2))) + "日";
}

// 20210601 as the back prints it, "2021.06.01"; "长期" and the like as they are.
std::string validityText(const std::string& text) {
    if (!isDate(text)) return text;
    // Month and day stay as text here, so unlike in birthText their leading zeros remain.
    return text.substr(0, 4) + "." + text.substr(4, 2) + "." + text.substr(6, 2);
}

// Only value is escaped; id and label go into the markup as they are, so pass literals there and
// never text from a card. top is in pixels from the upper edge of the face that holds the row.
std::string row(const std::string& id, const std::string& label, const std::string& value,
                int top) {
    return "<div class=\"row\" style=\"top:" + std::to_string(top) + "px\"><span class=\"label\">" +
           label + "</span><span id=\"" + id + "\">" + html::escape(value) + "</span></div>\n";
}

// The PNG is embedded as a data URI, so the page stays one file that can be moved without losing
// its photo.
std::string photoBox(const CardView& view) {
    std::string box = "<div id=\"photo-box\">";
    if (view.photo) {
        // The decoded size goes into the page once the browser has it, for
        // whoever checks the page.
        box += "<img id=\"photo\" alt=\"" + html::escape(tr("photo")) + "\" src=\"" +
               html::dataUri("image/png", view.photo->png) + "\" data-width=\"" +
               std::to_string(view.photo->width) + "\" data-height=\"" +
               std::to_string(view.photo->height) +
               "\" onload=\"this.dataset.decoded=this.naturalWidth+'x'+this.naturalHeight\">";
    } else {
        // Escaped because the reason can quote a file path. It takes the image's place in the same
        // box, so the layout does not shift.
        box += "<span id=\"photo-problem\">" + html::escape(view.photoProblem) + "</span>";
    }
    return box + "</div>\n";
}

// Puts both faces in one flex container. Each row's top is fixed by hand, so adding or moving a
// field means choosing a free height between its neighbours.
std::string identityFaces(const CardView& view) {
    const std::vector<std::string>& f = view.fields;
    // The card's own words are Chinese whatever the page's language.
    std::string faces =
        "<div class=\"faces\" lang=\"zh-CN\">\n<section class=\"face front\" id=\"front\">\n";
    faces += row("name", "姓名", field(f, kName), 30);
    // Written out because sex and nation share the line at 66px, and row() holds a single value
    // with one id.
    faces +=
        "<div class=\"row\" style=\"top:66px\"><span class=\"label\">性别</span><span "
        "id=\"sex\">" +
        html::escape(field(f, kSex)) +
        "</span><span class=\"label\" style=\"margin-left:36px\">民族</span><span "
        "id=\"nation\">" +
        html::escape(field(f, kNation)) + "</span></div>\n";
    faces += row("birth", "出生", birthText(field(f, kBirth)), 102);
    // The width makes a long address wrap before the photo: the row ends at 24 + 250 = 274px, and
    // the photo box with its borders begins at 428 - 22 - 104 = 302px.
    faces +=
        "<div class=\"row\" style=\"top:138px;width:250px\"><span class=\"label\">住址</span>"
        "<span id=\"address\">" +
        html::escape(field(f, kAddress)) + "</span></div>\n";
    faces += row("identity-number", "公民身份号码", field(f, kIdentityNumber), 226);
    faces += photoBox(view);
    // From here the tops count from the back's edge, since a new face begins.
    faces +=
        "</section>\n<section class=\"face back\" id=\"back\">\n"
        "<h1>中华人民共和国</h1>\n<h2>居民身份证</h2>\n";
    faces += row("authority", "签发机关", field(f, kAuthority), 186);
    // 20210601 and 20310601 become "2021.06.01-2031.06.01"; an end that is no date, such as "长期",
    // follows the dash unchanged. With both fields missing the dash alone remains.
    faces += row("validity", "有效期限",
                 validityText(field(f, kValidFrom)) + "-" + validityText(field(f, kValidTo)), 222);
    return faces + "</section>\n</div>\n";
}

// Reuses the id "front" of the identity card, which is no clash because page() puts in at most one
// of the two. The card name takes a row with an empty label.
std::string numberFace(const CardView& view) {
    return "<div class=\"faces\" lang=\"zh-CN\">\n<section class=\"face\" id=\"front\">\n" +
           row("card-name", "", view.cardName, 30) + "<div class=\"number\" id=\"number\">" +
           html::escape(view.number) + "</div>\n</section>\n</div>\n";
}

}  // namespace

std::string page(const CardView& view) {
    const bool card = view.face != Face::NoCard;
    const std::string title = card ? view.cardName : tr("no card on the card reader");
    std::string out = html::pageStart(languageTag(), title, kStyle, view.refreshSeconds);
    // The page may be copied or left behind where the console's warning is
    // not seen, so it carries its own.
    if (card) {
        out += "<p class=\"personal-data\" id=\"personal-data\">" +
               html::escape(tr("This page holds personal data. Delete it after use.")) + "</p>\n";
    }
    out += "<div class=\"status\" id=\"status\">" + html::escape(view.status) + "</div>\n";
    if (view.face == Face::Identity) out += identityFaces(view);
    if (view.face == Face::NumberCard) out += numberFace(view);
    out += "<div class=\"meta\">" +
           tr("time {1} · port {2}", {"<span id=\"time\">" + html::escape(view.time) + "</span>",
                                      "<span id=\"port\">" + html::escape(view.port) + "</span>"}) +
           "</div>\n";
    return out + html::kPageEnd;
}

}  // namespace vorn_host::card_page

#include "tools/vorn_host/html/html.h"

#include "platform/platform.h"
#include "platform/site_files.h"
#include "platform/tooling.h"
#include "tools/vorn_host/file_target/file_target.h"

namespace vorn_host::html {

namespace {

// Five attempts have four pauses of 50 ms between them, so a blocked replacement gives up after
// about 200 ms of waiting.
constexpr int kReplaceAttempts = 5;
constexpr std::uint32_t kReplacePauseMs = 50;

}  // namespace

// One pass over the input, so the "&" of an inserted entity is not escaped again: "a<b" becomes
// "a&lt;b". Bytes of multi-byte UTF-8 characters match no case and pass unchanged.
std::string escape(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string base64(const std::string& bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Each started group of three bytes takes four digits: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two
    // bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        // The cast to unsigned char comes first; a negative char would otherwise spread its sign
        // bits over the whole group. "Man" is 0x4D616E, cut into 19, 22, 5 and 46: "TWFu".
        const auto group = static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) << 16 |
                           static_cast<unsigned>(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += kDigits[group >> 18 & 63];
        out += kDigits[group >> 12 & 63];
        out += kDigits[group >> 6 & 63];
        out += kDigits[group & 63];
    }
    // One or two bytes may remain; the missing ones count as zero bits and "=" fills the digits
    // they would have given: "M" becomes "TQ==" and "Ma" becomes "TWE=".
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        unsigned group = static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) << 16;
        if (rest == 2)
            group |= static_cast<unsigned>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        out += kDigits[group >> 18 & 63];
        out += kDigits[group >> 12 & 63];
        out += rest == 2 ? kDigits[group >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

std::string dataUri(const std::string& mediaType, const std::string& bytes) {
    return "data:" + mediaType + ";base64," + base64(bytes);
}

std::string pageStart(const std::string& language, const std::string& title,
                      const std::string& style, int refreshSeconds) {
    std::string page = "<!DOCTYPE html>\n<html lang=\"" + escape(language) +
                       "\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
                       "img-src data:; style-src 'unsafe-inline'; script-src 'unsafe-inline'\">\n";
    if (refreshSeconds > 0) {
        page +=
            "<meta http-equiv=\"refresh\" content=\"" + std::to_string(refreshSeconds) + "\">\n";
    }
    // The style goes in unescaped, since browsers do not decode entities inside a style element;
    // the title is ordinary text and is escaped.
    page +=
        "<title>" + escape(title) + "</title>\n<style>\n" + style + "</style>\n</head>\n<body>\n";
    return page;
}

bool writePage(const std::string& path, const std::string& page, std::string& reason) {
    // Checked at each write: a watched page is written again and again.
    reason = refusalToReplace(path);
    if (!reason.empty()) return false;
    const std::string temporary = path + ".vorn-new";
    platform::removeFile(temporary);  // left by a run that was stopped
    std::string why;
    if (!platform::writeNewFile(temporary, page, why)) {
        reason = platform::systemToUtf8(why);
        return false;
    }
    // A browser that is reading the page may hold it for a moment.
    for (int attempt = 1; !platform::replaceFile(temporary, path, why); ++attempt) {
        if (attempt == kReplaceAttempts) {
            platform::removeFile(temporary);
            reason = platform::systemToUtf8(why);
            return false;
        }
        platform::sleepMs(kReplacePauseMs);
    }
    return true;
}

}  // namespace vorn_host::html

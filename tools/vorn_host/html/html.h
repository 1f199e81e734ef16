// The pieces of the pages that vorn-host writes (the card page, the support
// bundle): each page is one file that a browser opens with nothing else, so
// what it shows is escaped text and what it carries is base64.
#pragma once

#include <string>

namespace vorn_host::html {

// UTF-8 text made safe inside an element or a quoted attribute.
std::string escape(const std::string& utf8);

// RFC 4648 base64, with padding and no line breaks.
std::string base64(const std::string& bytes);

// "data:<type>;base64,<bytes>", for an image's src or a link's href.
std::string dataUri(const std::string& mediaType, const std::string& bytes);

// The opening of a page that asks for nothing outside itself: the policy
// lets the browser load only data: images, and no script but its own
// inline handlers. Ends after <body>. language: the lang of the page's own
// words ("zh-CN", "en").
std::string pageStart(const std::string& language, const std::string& title,
                      const std::string& style, int refreshSeconds = 0);
constexpr const char* kPageEnd = "</body>\n</html>\n";

// Writes the page at path (the system's form), replacing an older one in
// one step, so a browser that reloads it never reads half a page. What is
// at path and is no regular file (a link, a folder, a FIFO, a device) is
// refused, not replaced. reason: why it fails, in UTF-8.
bool writePage(const std::string& path, const std::string& page, std::string& reason);

}  // namespace vorn_host::html

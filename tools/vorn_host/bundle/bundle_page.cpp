// The support page: the summary, then one section per part, each with its
// text shown and its bytes as a data: link with a download name.
#include <cstdio>

#include "tools/vorn_host/bundle/bundle.h"
#include "tools/vorn_host/html/html.h"
#include "tools/vorn_host/translations/translation.h"

namespace vorn_host::bundle {

namespace {

constexpr const char* kStyle =
    "body{font-family:\"Microsoft YaHei\",\"SimSun\",sans-serif;margin:24px;color:#222}\n"
    "pre{background:#f4f4f4;padding:8px;overflow:auto;white-space:pre-wrap}\n"
    "#summary li{margin:2px 0}\n"
    "details{margin:8px 0}\nsummary{cursor:pointer;font-weight:bold}\n";

// Internet Explorer (Windows 7 still has it alone) follows no download
// link to data: bytes, but saves a Blob; the other browsers take the link.
constexpr const char* kSaveForOldBrowsers =
    "<script>function save(a){if(!window.navigator.msSaveBlob)return true;"
    "var s=atob(a.href.slice(a.href.indexOf(',')+1)),b=new Uint8Array(s.length);"
    "for(var i=0;i<s.length;i++)b[i]=s.charCodeAt(i);"
    "window.navigator.msSaveBlob(new Blob([b]),a.getAttribute('download'));return false;}"
    "</script>\n";

}  // namespace

std::string page(const Bundle& bundle) {
    std::string out =
        html::pageStart(languageTag(), tr("vorn-host support {1}", {bundle.created}), kStyle);
    out += kSaveForOldBrowsers;
    out += "<h1>" + html::escape(tr("vorn-host support")) + "</h1>\n<p>" +
           tr("Made {1}. Every file below is carried whole: its link saves it as it was.",
              {"<span id=\"created\">" + html::escape(bundle.created) + "</span>"}) +
           "</p>\n";
    out += "<h2>" + html::escape(tr("Summary")) + "</h2>\n<ul id=\"summary\">\n";
    for (const std::string& line : bundle.summary) out += "<li>" + html::escape(line) + "</li>\n";
    out += "</ul>\n";
    int index = 0;
    for (const Part& part : bundle.parts) {
        out += "<details class=\"part\" id=\"part-" + std::to_string(index++) + "\"" +
               "><summary>" + html::escape(part.title) + "</summary>\n";
        if (!part.fileName.empty() && part.bytes) {
            out += "<p><a onclick=\"return save(this)\" download=\"" + html::escape(part.fileName) +
                   "\" href=\"" + html::dataUri(part.mediaType, *part.bytes) + "\">" +
                   html::escape(tr("save {1}", {part.fileName})) + "</a> " +
                   html::escape(tr("({1} bytes)", {std::to_string(part.bytes->size())})) + "</p>\n";
        }
        out += "<pre>" + html::escape(part.text) + "</pre>\n</details>\n";
    }
    return out + html::kPageEnd;
}

std::string fileName(int year, int month, int day, int hour, int minute, int second) {
    char name[64];
    std::snprintf(name, sizeof(name), "vorn-support-%04d%02d%02d-%02d%02d%02d.html", year, month,
                  day, hour, minute, second);
    return name;
}

}  // namespace vorn_host::bundle

// config.ini saved in an encoding other than ANSI, and the settings the
// host loses to it.
#include <optional>

#include "hardware_vorn/connection/reader_settings.h"
#include "host/ini_file.h"
#include "platform/system_profile.h"
#include "platform/tooling.h"
#include "tools/vorn_host/doctor/config_text.h"
#include "tools/vorn_host/translations/translation.h"

namespace vorn_host {

namespace {

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";
constexpr char kUtf16LeMark[] = "\xFF\xFE";
constexpr char kUtf16BeMark[] = "\xFE\xFF";
constexpr std::size_t kLostShown = 3;

struct Encoding {
    const char* mark;
    const char* name;
    bool utf16;
    bool bigEndian;
    bool linesAsMeant;  // the host's model reads its lines as written: doctor checks them
};

// Longest mark first: FF FE also opens a UTF-32 LE mark, which no editor
// of INI files writes.
constexpr Encoding kEncodings[] = {
    {kUtf8Mark, N_("UTF-8 with a byte-order mark"), false, false, false},
    {kUtf16LeMark, N_("UTF-16 LE (Notepad's \"Unicode\")"), true, false, true},
    {kUtf16BeMark, N_("UTF-16 BE (Notepad's \"Unicode big endian\")"), true, true, false},
};

const Encoding* encodingOf(const std::string& text) {
    for (const Encoding& e : kEncodings) {
        if (text.compare(0, std::char_traits<char>::length(e.mark), e.mark) == 0) return &e;
    }
    return nullptr;
}

// The file's text as the site meant it, in code page 936.
std::string meantText(const std::string& text, const Encoding& encoding) {
    if (encoding.utf16)
        return platform::utf8ToCp936(host_ini::utf16ToUtf8(text.substr(2), encoding.bigEndian));
    return platform::utf8ToCp936(withoutByteOrderMark(text));
}

// "[Config] ComBaud=9600" for each setting that the meant text holds and
// the host does not get. The host's reading is the one the plug-in's own
// reads get: the system's profile functions where there are some, our
// model elsewhere.
std::vector<std::string> lostSettings(const std::string& path, const host_ini::IniDocument& meant) {
    std::vector<std::string> lost;
    for (const vorn::Setting& s : vorn::kSettings) {
        const std::optional<std::string> value = host_ini::lookup(meant, s.section, s.key);
        if (value && host_ini::profileValue(path, s.section, s.key) != value) {
            lost.push_back("[" + std::string(s.section) + "] " + s.key + "=" +
                           platform::cp936ToUtf8(*value));
        }
    }
    return lost;
}

// Whether some key of the meant text reads otherwise than written: with no
// setting lost, that is text such as Chinese read as other characters.
bool otherTextChanged(const std::string& path, const host_ini::IniDocument& meant) {
    for (const host_ini::IniSection& section : meant.sections) {
        for (const host_ini::IniEntry& entry : section.entries) {
            if (host_ini::lookup(meant, section.name, entry.key) == entry.value &&
                host_ini::profileValue(path, section.name, entry.key) != entry.value) {
                return true;
            }
        }
    }
    return false;
}

std::string listed(const std::vector<std::string>& items, std::size_t most) {
    std::string text;
    for (std::size_t i = 0; i < items.size() && i < most; ++i) {
        text += (i == 0 ? "" : tr(", ")) + items[i];
    }
    if (items.size() <= most) return text;
    return tr("{1} and {2} more", {text, std::to_string(items.size() - most)});
}

}  // namespace

std::optional<std::string> textAsMeant(const std::string& text) {
    const Encoding* encoding = encodingOf(text);
    if (encoding == nullptr) return withoutByteOrderMark(text);
    if (encoding->linesAsMeant) return meantText(text, *encoding);
    return std::nullopt;
}

std::string withoutByteOrderMark(const std::string& text) {
    const std::size_t mark = std::char_traits<char>::length(kUtf8Mark);
    return text.compare(0, mark, kUtf8Mark) == 0 ? text.substr(mark) : text;
}

std::vector<DoctorLine> configEncodingLines(const std::string& check, const std::string& text,
                                            const std::string& path) {
    const Encoding* encoding = encodingOf(text);
    if (encoding == nullptr) return {};
    // The reader assumed, named on the line: the one the plug-in's reads get.
    const std::string reader =
        tr(platform::hasSystemProfile()
               ? N_("asked Windows' own profile functions")
               : N_("the host stand-in's reading, modelled on Windows' profile functions: keeps "
                    "ANSI and UTF-16 LE with its mark; loses UTF-16 BE, and a section whose "
                    "header is on line 1 after a UTF-8 mark"));
    const std::string name = tr(encoding->name);
    const host_ini::IniDocument meant =
        host_ini::parseIni(meantText(text, *encoding), host_ini::Utf8Mark::Skipped);
    const std::string advice =
        tr("save it as ANSI: in Notepad, File, Save As, Encoding ANSI (code page 936 on a Chinese "
           "Windows)");
    const std::vector<std::string> lost = lostSettings(path, meant);
    if (!lost.empty()) {
        // After a UTF-8 mark only a section header on line 1 is lost.
        return {{check, Verdict::Fail,
                 tr("saved as {1}, so these settings are lost and take their defaults: {2} ({3})",
                    {name, listed(lost, kLostShown), reader}),
                 encoding->utf16
                     ? advice
                     : tr("save it as ANSI: in Notepad, File, Save As, Encoding ANSI (code page "
                          "936 on a Chinese Windows), or make line 1 a comment or an empty line; "
                          "vorn-host doctor --fix writes it right")}};
    }
    if (otherTextChanged(path, meant)) {
        return {{check, Verdict::Warn,
                 tr("saved as {1}: no setting is lost, but Chinese text in it reads as other "
                    "characters ({2})",
                    {name, reader}),
                 advice}};
    }
    return {{check, Verdict::Ok,
             tr("saved as {1}; every setting reads as written ({2})", {name, reader}), ""}};
}

}  // namespace vorn_host

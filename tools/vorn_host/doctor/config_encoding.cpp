// config.ini saved in an encoding other than ANSI, and the settings the
// host loses to it.
#include <optional>

#include "hardware_vorn/connection/reader_settings.h"
#include "host/ini_file.h"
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
    bool readByHost;  // the profile functions read it as the site meant it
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
// the host, reading the bytes as they are, does not get.
std::vector<std::string> lostSettings(const std::string& asRead, const std::string& meant) {
    const host_ini::IniDocument read = host_ini::parseIni(asRead);
    const host_ini::IniDocument wanted = host_ini::parseIni(meant);
    std::vector<std::string> lost;
    for (const vorn::Setting& s : vorn::kSettings) {
        const std::optional<std::string> value = host_ini::lookup(wanted, s.section, s.key);
        if (value && host_ini::lookup(read, s.section, s.key) != value) {
            lost.push_back("[" + std::string(s.section) + "] " + s.key + "=" +
                           platform::cp936ToUtf8(*value));
        }
    }
    return lost;
}

std::string listed(const std::vector<std::string>& items, std::size_t most) {
    std::string text;
    for (std::size_t i = 0; i < items.size() && i < most; ++i) {
        text += (i == 0 ? "" : ", ") + items[i];
    }
    if (items.size() > most) text += tr(" and {1} more", {std::to_string(items.size() - most)});
    return text;
}

}  // namespace

std::optional<std::string> textAsMeant(const std::string& text) {
    const Encoding* encoding = encodingOf(text);
    if (encoding == nullptr) return withoutByteOrderMark(text);
    if (encoding->readByHost) return meantText(text, *encoding);
    return std::nullopt;
}

std::string withoutByteOrderMark(const std::string& text) {
    const std::size_t mark = std::char_traits<char>::length(kUtf8Mark);
    return text.compare(0, mark, kUtf8Mark) == 0 ? text.substr(mark) : text;
}

std::vector<DoctorLine> configEncodingLines(const std::string& check, const std::string& text) {
    const Encoding* encoding = encodingOf(text);
    if (encoding == nullptr) return {};
    // The reader assumed: the host stand-in's, which reads as the profile
    // functions of Windows 2000 and later do.
    const std::string reader =
        tr("read as the Windows profile functions read it: they keep ANSI and UTF-16 LE with its "
           "byte-order mark, and lose UTF-16 BE");
    if (encoding->readByHost) {
        return {{check, Verdict::Ok, tr("saved as {1}; {2}", {tr(encoding->name), reader}), ""}};
    }
    const std::string saved =
        tr("saved as {1}; the host reads it as ANSI (code page 936)", {tr(encoding->name)});
    const std::string advice =
        tr("save it as ANSI: in Notepad, File, Save As, Encoding ANSI (code page 936 on a Chinese "
           "Windows)");
    const std::vector<std::string> lost =
        lostSettings(host_ini::profileText(text), meantText(text, *encoding));
    if (!lost.empty()) {
        return {{check, Verdict::Fail,
                 tr("{1}, so these settings are lost and take their defaults: {2}",
                    {saved, listed(lost, kLostShown)}),
                 advice}};
    }
    return {
        {check, Verdict::Warn,
         tr("{1}: no setting is lost, but Chinese text in it reads as other characters", {saved}),
         advice}};
}

}  // namespace vorn_host

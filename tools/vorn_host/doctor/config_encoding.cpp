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
};

// Longest mark first: FF FE also opens a UTF-32 LE mark, which no editor
// of INI files writes.
constexpr Encoding kEncodings[] = {
    {kUtf8Mark, N_("UTF-8 with a byte-order mark"), false, false},
    {kUtf16LeMark, N_("UTF-16 LE (Notepad's \"Unicode\")"), true, false},
    {kUtf16BeMark, N_("UTF-16 BE (Notepad's \"Unicode big endian\")"), true, true},
};

const Encoding* encodingOf(const std::string& text) {
    for (const Encoding& e : kEncodings) {
        if (text.compare(0, std::char_traits<char>::length(e.mark), e.mark) == 0) return &e;
    }
    return nullptr;
}

void appendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

constexpr std::uint32_t kReplacement = 0xFFFD;

// UTF-16 after its mark, as UTF-8; a lone surrogate becomes U+FFFD.
std::string utf16ToUtf8(const std::string& bytes, bool bigEndian) {
    auto unit = [&](std::size_t i) -> std::uint32_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    std::string out;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        std::uint32_t c = unit(i);
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
            const std::uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            } else {
                c = kReplacement;
            }
        } else if (c >= 0xD800 && c < 0xE000) {
            c = kReplacement;
        }
        appendUtf8(out, c);
    }
    return out;
}

// The file's text as the site meant it, in code page 936.
std::string meantText(const std::string& text, const Encoding& encoding) {
    if (encoding.utf16) return platform::utf8ToCp936(utf16ToUtf8(text, encoding.bigEndian));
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

bool isAnsiText(const std::string& text) { return encodingOf(text) == nullptr; }

std::string withoutByteOrderMark(const std::string& text) {
    const std::size_t mark = std::char_traits<char>::length(kUtf8Mark);
    return text.compare(0, mark, kUtf8Mark) == 0 ? text.substr(mark) : text;
}

std::vector<DoctorLine> configEncodingLines(const std::string& check, const std::string& text) {
    const Encoding* encoding = encodingOf(text);
    if (encoding == nullptr) return {};
    const std::string saved =
        tr("saved as {1}; the host reads it as ANSI (code page 936)", {tr(encoding->name)});
    const std::string advice =
        tr("save it as ANSI: in Notepad, File, Save As, Encoding ANSI (code page 936 on a Chinese "
           "Windows)");
    const std::vector<std::string> lost = lostSettings(text, meantText(text, *encoding));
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

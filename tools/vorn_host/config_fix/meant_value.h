// What a site meant by a setting's text that the host reads otherwise: the
// one rule by which doctor's advice names a number and doctor --fix writes
// it, so that the two never disagree.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hardware_vorn/connection/reader_settings.h"

namespace vorn_host::config_fix {

// Code page 936 text with its full-width forms of ASCII (３, ＝, ［, and the
// brackets 【】 that a Chinese keyboard gives for [ ]) as ASCII; each form
// found is added once to found, in UTF-8.
std::string asciiForFullWidth(const std::string& text, std::vector<std::string>* found);

// The number to write for a setting whose text (code page 936, as in the
// file) the host reads otherwise: the plain number the text holds once its
// full-width forms, a comment, separators and blanks and a leading "COM" are
// gone ("3 ;USB" 3, "115,200" 115200, "COM3" and "３" 3); else the number
// the host reads when the text starts with one ("9600x" 9600); else the
// setting's default. None where the setting's own advice for such a text
// names no number (a card switch given "yes").
std::optional<std::int32_t> meantValue(vorn::SettingId id, const std::string& text);

// Whether a setting's text is a plain decimal number, signed or with
// leading zeros, that the host reads as value: doctor passes it, and the
// copy keeps it as written.
bool readsAsWritten(const std::string& text, std::int32_t value);

}  // namespace vorn_host::config_fix

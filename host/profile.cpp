// kelGetPrivateProfileInt (host/hardware.h): an integer from an INI file,
// read as the host reads config.ini (host_ini::profileValue): by the
// system's profile functions where it has them, by our own parser elsewhere.
#include <optional>
#include <string>

#include "host/hardware.h"
#include "host/ini_file.h"
#include "journal_internal.h"

// The file is read anew on every call, so a device sees edits at once.
// As with Windows' GetPrivateProfileInt, a key written with an empty value
// ("HaveEM=") gives the default, as a missing one does; a null section or
// key gives the default too.
unsigned int kelGetPrivateProfileInt(const char* section, const char* key, int defaultValue,
                                     const std::string& path) {
    unsigned int result = static_cast<unsigned int>(defaultValue);
    if (section != nullptr && key != nullptr) {
        const std::optional<std::string> value = host_ini::profileValue(path, section, key);
        if (value && !value->empty()) result = host_ini::parseIntValue(*value);
    }
    host_internal::recordCall(std::string("kelGetPrivateProfileInt(") +
                              (section != nullptr ? section : "") + "," +
                              (key != nullptr ? key : "") + "," + std::to_string(defaultValue) +
                              ")=" + std::to_string(result));
    return result;
}

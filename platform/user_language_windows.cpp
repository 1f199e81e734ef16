// The user's display language (GetUserDefaultUILanguage), which a Chinese
// Windows has also where its system locale is another.
#include <windows.h>

#include "platform/user_language.h"

namespace platform {

std::string userLanguage() {
    const LCID locale = MAKELCID(::GetUserDefaultUILanguage(), SORT_DEFAULT);
    char language[16] = {};
    char country[16] = {};
    if (::GetLocaleInfoA(locale, LOCALE_SISO639LANGNAME, language,
                         static_cast<int>(sizeof language)) == 0) {
        return {};
    }
    if (::GetLocaleInfoA(locale, LOCALE_SISO3166CTRYNAME, country,
                         static_cast<int>(sizeof country)) == 0) {
        return language;
    }
    return std::string(language) + "_" + country;
}

}  // namespace platform

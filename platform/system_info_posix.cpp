// POSIX: uname, the locale's variables and its character set.
#include <langinfo.h>
#include <sys/utsname.h>

#include <clocale>
#include <cstdlib>

#include "platform/system_info.h"

namespace platform {

std::vector<std::pair<std::string, std::string>> systemFacts() {
    std::vector<std::pair<std::string, std::string>> facts;
    struct utsname name {};
    if (::uname(&name) == 0) {
        facts.emplace_back(N_("system"), std::string(name.sysname) + " " + name.release + " " +
                                             name.version + " " + name.machine);
    }
    for (const char* variable : {"LANG", "LC_ALL", "LC_CTYPE"}) {
        const char* value = std::getenv(variable);
        facts.emplace_back(variable, value != nullptr ? value : N_("(not set)"));
    }
    // The character set of the environment's locale, not of the C locale.
    const std::string previous = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "");
    facts.emplace_back(N_("character set"), nl_langinfo(CODESET));
    std::setlocale(LC_CTYPE, previous.c_str());
    return facts;
}

}  // namespace platform

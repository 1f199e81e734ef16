// kelMoveFile (host/services.h).
#include <string>

#include "journal_internal.h"
#include "host/services.h"
#include "platform/platform.h"

int kelMoveFile(const std::string& source, const std::string& target, bool overwrite) {
    // platform::moveFile takes "\"-separated paths and converts them itself.
    const int result = platform::moveFile(source, target, overwrite) ? 0 : -1;
    // Journaled after the move so that the entry carries its outcome: a successful overwriting
    // move of a to b reads kelMoveFile(a,b,1)=0, and a failed one ends in -1.
    host_internal::recordFileMove("kelMoveFile(" + source + "," + target + "," +
                                      (overwrite ? "1" : "0") + ")=" + std::to_string(result),
                                  {source, target, overwrite, result});
    return result;
}

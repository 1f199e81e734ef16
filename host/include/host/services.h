// The host's shared services: string utilities, file move and event bus.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "host/host_api.h"

// The empty text that devices build empty fields from.
HOST_API extern const char* const EMPTY;
// The standard blank set: space, tab, CR, LF, vertical tab, form feed.
HOST_API extern const char* const BLANK_CHARS;

// The text without leading and trailing characters of blanks.
HOST_API std::string trim(const std::string& text, const char* blanks = BLANK_CHARS);
// The parts between separators, in order. skipEmpty drops empty parts;
// trimParts trims each part with BLANK_CHARS. An empty text gives one empty
// part unless skipEmpty is set.
HOST_API std::vector<std::string> split(const std::string& text, const std::string& separator,
                                        bool skipEmpty, bool trimParts);
// printf-style formatting into a new string.
HOST_API std::string formatString(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Moves source to target (paths with "\" separators), replacing an
// existing target when overwrite is true. 0 on success, -1 on failure.
HOST_API int kelMoveFile(const std::string& source, const std::string& target, bool overwrite);

// The host's event bus. param is wide enough to carry a pointer.
class HOST_API CEventManager {
  public:
    using Listener = std::function<void(int event, std::intptr_t param, void* data)>;

    static CEventManager* Instance();

    // Calls every listener, in subscription order, before returning.
    int notify(int event, std::intptr_t param, void* data);
    int subscribe(Listener listener);  // returns an id for unsubscribe
    void unsubscribe(int id);
    void clear();

  private:
    std::mutex mutex_;
    std::map<int, Listener> listeners_;
    int nextId_ = 1;
};

// KEL's shared services: text utilities, file move and the event bus.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "host/kel_api.h"

// The empty text.
KEL_API extern const char* const EMPTY;
// KEL's blank set: space, tab, CR, LF.
KEL_API extern const char* const KEL_BLANK_SET;

// printf-style formatting into a new text.
KEL_API std::string kelFormat(const char* fmt, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// text without leading and trailing characters of blanks (KEL_BLANK_SET
// when null).
KEL_API std::string kelTrim(const std::string& text, const char* blanks);

// An ordered list of texts, kept back to back in one buffer, each closed by
// a NUL: the parts come from C texts, which hold none.
class KEL_API KelStringList {
  public:
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // Throws std::out_of_range past the end.
    std::string at(std::size_t index) const;
    void add(const char* text, std::size_t length);

  private:
    std::string buffer_;
    std::size_t count_ = 0;
};

// The parts of text between separators, in order; a null or empty separator
// gives text whole. dropEmpty leaves out empty parts, trimEach trims each
// part with KEL_BLANK_SET first. A null text gives no parts.
KEL_API KelStringList kelSplit(const char* text, const char* separator, bool dropEmpty,
                               bool trimEach);

// Moves source to target ("\" separators allowed), replacing an existing
// target only when overwrite is set. 0 on success, -1 on failure.
KEL_API int kelMoveFile(const char* source, const char* target, bool overwrite);

class KEL_API KelEventListener {
  public:
    KelEventListener();
    virtual ~KelEventListener();
    virtual void onEvent(int event, long param, void* data) = 0;
};

// The event bus. Listeners are called in the order they were added, on the
// thread that notifies, without the bus's lock held: a listener may add,
// remove or notify in turn. One removed from another thread while a notify
// runs may still get that event, so keep it alive until then.
class KEL_API CEventManager {
  public:
    static CEventManager* Instance();

    int notify(int event, long param, void* data);  // how many listeners were called
    void addListener(KelEventListener* listener);
    void removeListener(KelEventListener* listener);

  private:
    CEventManager();
    bool listening(KelEventListener* listener);

    std::mutex lock_;
    std::vector<KelEventListener*> listeners_;
};

// Observation points of the host stand-in. A test or a host program sees
// every call that a device makes into the host, in order, and can replace
// the message box display.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/host_api.h"

namespace host_seam {

struct MessageBoxCall {
    std::string text;  // code page 936 bytes as passed
    unsigned int flags;
    unsigned int third;
};

struct TranslateCall {
    std::string fileKey;
    int code;
    std::string text;
};

struct PortCall {
    std::string operation;  // "isComUsed", "isUsbUsed", "setComUsed", "setUsbUsed"
    int port;
    bool used;  // the value passed to a setter, or the answer of a query
};

struct FileMoveCall {
    std::string source;
    std::string target;
    bool overwrite;
    int result;
};

struct EventCall {
    int event;
    std::intptr_t param;
    void* data;
};

// Everything recorded since the last clear. calls holds one line per host
// call in call order, e.g. "setComUsed(3,1)" or "addHardware".
struct Journal {
    std::vector<std::string> calls;
    std::vector<MessageBoxCall> messageBoxes;
    std::vector<TranslateCall> translations;
    std::vector<PortCall> portCalls;
    std::vector<FileMoveCall> fileMoves;
    std::vector<EventCall> events;
};

HOST_API Journal journal();  // a copy
HOST_API void clearJournal();
// Long runs (soak, a host program) switch recording off so the journal does
// not grow; resetHost switches it on again.
HOST_API void setJournalEnabled(bool enabled);
// Appends a line to journal().calls; devices' stand-ins and tests use it to
// put their own steps in the same order.
HOST_API void note(const std::string& line);

using MessageBoxDisplay =
    std::function<int(const std::string& text, unsigned int flags, unsigned int third)>;
// Replaces how message boxes are shown; an empty function restores the
// standard-error display. Every box is journaled either way.
HOST_API void setMessageBoxDisplay(MessageBoxDisplay display);

using PortSetterHook = std::function<void(const PortCall& call)>;
// Called by setComUsed and setUsbUsed after journaling and before storing
// the claim. A hook that throws makes the setter throw, as a host's own
// registry might; an empty hook restores the plain setters.
HOST_API void setPortSetterHook(PortSetterHook hook);

using PortQueryHook = std::function<void(const PortCall& call)>;
// Called by isComUsed and isUsbUsed after journaling, with the answer: a
// device asks before it tries a port, so a host program can show each port
// of a search as it is tried. An empty hook removes it.
HOST_API void setPortQueryHook(PortQueryHook hook);

// Back to the state of a freshly started host: language 936, translation
// off, no translations, no devices or claims, no listeners, empty journal,
// standard display, plain port setters, no port query hook.
HOST_API void resetHost();

}  // namespace host_seam

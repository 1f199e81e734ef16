// The journal of host calls and the reset of the whole stand-in
// (host/seams.h).
#include "host/seams.h"

#include <mutex>
#include <utility>

#include "host/hardware.h"
#include "journal_internal.h"
#include "host/services.h"
#include "host/translation.h"

namespace {

struct JournalState {
    std::mutex mutex;
    host_seam::Journal journal;
    bool enabled = true;
};

// Allocated once and never freed: devices journal from their own libraries'
// static initialisation and destruction, which may run after this library's
// static objects would have been destroyed.
JournalState& state() {
    static JournalState* const instance = new JournalState;
    return *instance;
}

// Member is a pointer to one of Journal's vectors, so a single body serves every record type.
// recordPort passes &Journal::portCalls: one call adds one line to calls and one record to
// portCalls, or neither while recording is off.
template <typename Record, typename Member>
void recordWith(const std::string& line, Member member, const Record& record) {
    JournalState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.enabled) return;
    s.journal.calls.push_back(line);
    (s.journal.*member).push_back(record);
}

}  // namespace

namespace host_internal {

void recordCall(const std::string& line) {
    JournalState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.enabled) return;
    s.journal.calls.push_back(line);
}

void recordPort(const std::string& line, const host_seam::PortCall& call) {
    recordWith(line, &host_seam::Journal::portCalls, call);
}

void recordMessageBox(const std::string& line, const host_seam::MessageBoxCall& call) {
    recordWith(line, &host_seam::Journal::messageBoxes, call);
}

void recordTranslate(const std::string& line, const host_seam::TranslateCall& call) {
    recordWith(line, &host_seam::Journal::translations, call);
}

void recordFileMove(const std::string& line, const host_seam::FileMoveCall& call) {
    recordWith(line, &host_seam::Journal::fileMoves, call);
}

void recordEvent(const std::string& line, const host_seam::EventCall& call) {
    recordWith(line, &host_seam::Journal::events, call);
}

}  // namespace host_internal

namespace host_seam {

Journal journal() {
    JournalState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.journal;
}

void clearJournal() {
    JournalState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.journal = Journal{};
}

// Switching off keeps what is already recorded. The recorders read the flag under this same lock,
// so none adds an entry once a call with false has returned.
void setJournalEnabled(bool enabled) {
    JournalState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.enabled = enabled;
}

void note(const std::string& line) { host_internal::recordCall(line); }

namespace {
std::mutex& hookMutex() {
    static std::mutex mutex;
    return mutex;
}
PortSetterHook& portSetterHook() {
    static PortSetterHook hook;
    return hook;
}
PortQueryHook& portQueryHook() {
    static PortQueryHook hook;
    return hook;
}
}  // namespace

void setPortQueryHook(PortQueryHook hook) {
    std::lock_guard<std::mutex> lock(hookMutex());
    portQueryHook() = std::move(hook);
}

void setPortSetterHook(PortSetterHook hook) {
    std::lock_guard<std::mutex> lock(hookMutex());
    portSetterHook() = std::move(hook);
}

void resetHost() {
    setPortSetterHook(PortSetterHook{});
    setPortQueryHook(PortQueryHook{});
    g_systemLanguageCode = 936;
    g_enableTranslate = 0;
    clearTranslations();
    CHardwareMgr::Instance()->reset();
    CEventManager::Instance()->clear();
    setMessageBoxDisplay(MessageBoxDisplay{});
    clearJournal();  // last: nothing above may leave a line behind
    setJournalEnabled(true);
}

}  // namespace host_seam

namespace host_internal {

void runPortSetterHook(const host_seam::PortCall& call) {
    host_seam::PortSetterHook hook;
    {
        std::lock_guard<std::mutex> lock(host_seam::hookMutex());
        // The copy is called after the lock is released, so a hook may install another hook
        // without deadlock. One replaced at that moment can still run once more.
        hook = host_seam::portSetterHook();
    }
    if (hook) hook(call);
}

void runPortQueryHook(const host_seam::PortCall& call) {
    host_seam::PortQueryHook hook;
    {
        std::lock_guard<std::mutex> lock(host_seam::hookMutex());
        hook = host_seam::portQueryHook();
    }
    if (hook) hook(call);  // without the lock: the hook may call the host
}

}  // namespace host_internal

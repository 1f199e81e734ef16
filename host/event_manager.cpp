// The host's event bus (CEventManager in host/services.h).
#include <utility>
#include <vector>

#include "journal_internal.h"
#include "host/services.h"

CEventManager* CEventManager::Instance() {
    // Never deleted, like CHardwareMgr: usable from other libraries' static
    // initialisation and destruction.
    static CEventManager* const instance = new CEventManager;
    return instance;
}

int CEventManager::notify(int event, std::intptr_t param, void* data) {
    host_internal::recordEvent("notify(" + std::to_string(event) + ")", {event, param, data});
    // A copy, called without the lock: a listener may subscribe,
    // unsubscribe or notify again. One unsubscribed during this notify is
    // still called this time.
    std::vector<Listener> listeners;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        listeners.reserve(listeners_.size());
        for (const auto& entry : listeners_) listeners.push_back(entry.second);
    }
    for (const Listener& listener : listeners) {
        if (listener) listener(event, param, data);
    }
    return 0;
}

int CEventManager::subscribe(Listener listener) {
    std::lock_guard<std::mutex> lock(mutex_);
    const int id = nextId_++;  // ids only grow: map order is subscription order
    listeners_.emplace(id, std::move(listener));
    return id;
}

void CEventManager::unsubscribe(int id) {
    std::lock_guard<std::mutex> lock(mutex_);
    listeners_.erase(id);
}

void CEventManager::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    listeners_.clear();
}

// The event bus.
#include <algorithm>

#include "host/services.h"

KelEventListener::KelEventListener() = default;
KelEventListener::~KelEventListener() = default;

CEventManager::CEventManager() = default;

CEventManager* CEventManager::Instance() {
    static CEventManager* const instance = new CEventManager;  // never deleted, as the manager
    return instance;
}

int CEventManager::notify(int event, long param, void* data) {
    std::vector<KelEventListener*> snapshot;
    {
        std::lock_guard<std::mutex> hold(lock_);
        snapshot = listeners_;
    }
    int called = 0;
    for (KelEventListener* listener : snapshot) {
        // One that an earlier listener removed is not called.
        if (!listening(listener)) continue;
        listener->onEvent(event, param, data);
        ++called;
    }
    return called;
}

void CEventManager::addListener(KelEventListener* listener) {
    if (listener == nullptr) return;
    std::lock_guard<std::mutex> hold(lock_);
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
        listeners_.push_back(listener);
    }
}

void CEventManager::removeListener(KelEventListener* listener) {
    std::lock_guard<std::mutex> hold(lock_);
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

bool CEventManager::listening(KelEventListener* listener) {
    std::lock_guard<std::mutex> hold(lock_);
    return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
}

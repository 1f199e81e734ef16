// What hardware_VORN and its host check ask of the KEL framework beyond the
// names that every framework of the device contract shares (the classes,
// CHardwareMgr, kelGetPrivateProfileInt, kelMoveFile, CEventManager,
// translateCode, AllMessageBox, the g_ switches, EMPTY and getCardName).
//
// The worked example of a host whose names differ: each function below has
// the name and form that the plug-in calls, and adapts it to KEL's own
// utility, argument type or container.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "host/hardware.h"
#include "host/services.h"
#include "host/translation.h"

namespace vorn::binding {

// ---- what the plug-in asks ----

// kelFormat is KEL's printf-style utility.
template <typename... Values>
std::string formatText(const char* format, Values... values) {
    return kelFormat(format, values...);
}

// kelTrim with KEL's standard blank set.
inline std::string trimBlanks(const std::string& text) { return kelTrim(text, KEL_BLANK_SET); }

// kelSplit with both flags false, from KEL's list into a vector.
inline std::vector<std::string> splitParts(const std::string& text, const char* separator) {
    const KelStringList parts = kelSplit(text.c_str(), separator, false, false);
    std::vector<std::string> result;
    result.reserve(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) result.push_back(parts.at(i));
    return result;
}

// KEL's INI reader takes its file as a C text.
inline unsigned int profileInt(const char* section, const char* key, int defaultValue,
                               const std::string& file) {
    return kelGetPrivateProfileInt(section, key, defaultValue, file.c_str());
}

inline int moveFile(const std::string& source, const std::string& target, bool overwrite) {
    return kelMoveFile(source.c_str(), target.c_str(), overwrite);
}

// KEL's event parameter is a long, which carries an address on 32-bit
// Windows and on LP64 systems, not on 64-bit Windows.
static_assert(sizeof(long) >= sizeof(void*), "KEL's event parameter cannot carry an address");

inline int notifyEvent(int event, const void* param, void* data) {
    return CEventManager::Instance()->notify(event, reinterpret_cast<long>(param), data);
}

// KEL returns a text of its own, released with kelFreeText.
inline std::string translate(const std::string& fileKey, int code, const std::string& text) {
    const std::unique_ptr<char, void (*)(char*)> translated(
        translateCode(fileKey.c_str(), code, text.c_str()), kelFreeText);
    return translated ? std::string(translated.get()) : std::string();
}

inline int messageBox(const char* text, unsigned int flags, unsigned int third) {
    return AllMessageBox(text, flags, third);
}

// ---- what the host check asks ----

// KEL's kind names for the two reader interfaces.
constexpr const char* kIcReaderInterface = "CardReaderIC";
constexpr const char* kSecondGenReaderInterface = "CardReader2nd";

inline std::vector<IHardware*> registeredDevices() {
    CHardwareMgr* manager = CHardwareMgr::Instance();
    std::vector<IHardware*> devices;
    const int count = manager->deviceCount();
    for (int i = 0; i < count; ++i) {
        if (IHardware* device = manager->deviceAt(i)) devices.push_back(device);
    }
    return devices;
}

using EventListener = std::function<void(int event, const void* param, void* data)>;

namespace detail {

// A function as one of KEL's listener objects, owned here by its id.
class FunctionListener final : public KelEventListener {
  public:
    explicit FunctionListener(EventListener listener) : listener_(std::move(listener)) {}
    void onEvent(int event, long param, void* data) override {
        listener_(event, reinterpret_cast<const void*>(param), data);
    }

  private:
    EventListener listener_;
};

struct Listeners {
    std::mutex lock;
    std::map<int, std::unique_ptr<FunctionListener>> byId;
    int nextId = 1;
};

inline Listeners& listeners() {
    static Listeners* const all = new Listeners;  // never freed: used at unload
    return *all;
}

}  // namespace detail

inline int listenToEvents(EventListener listener) {
    auto adapter = std::make_unique<detail::FunctionListener>(std::move(listener));
    CEventManager::Instance()->addListener(adapter.get());
    detail::Listeners& all = detail::listeners();
    std::lock_guard<std::mutex> hold(all.lock);
    const int id = all.nextId++;
    all.byId.emplace(id, std::move(adapter));
    return id;
}

inline void stopListening(int id) {
    std::unique_ptr<detail::FunctionListener> stopped;
    {
        detail::Listeners& all = detail::listeners();
        std::lock_guard<std::mutex> hold(all.lock);
        const auto found = all.byId.find(id);
        if (found == all.byId.end()) return;
        stopped = std::move(found->second);
        all.byId.erase(found);
    }
    CEventManager::Instance()->removeListener(stopped.get());
}

// KEL counts every claim given back.
inline long releasedClaims() { return CHardwareMgr::Instance()->releasedClaimCount(); }

}  // namespace vorn::binding

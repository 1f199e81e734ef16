// What hardware_VORN and its host check ask of this host framework beyond
// the names that every framework of the contract shares (the classes,
// CHardwareMgr, kelGetPrivateProfileInt, kelMoveFile, CEventManager,
// translateCode, AllMessageBox, the g_ switches, EMPTY and getCardName).
// Each function below is the one place where such a name, or the form of
// its arguments, is bound. This is the binding of our host stand-in; a host
// whose names or types differ gives its own copy of this header in its SDK
// folder (vorn_binding_template.h is the commented starting point).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/hardware.h"
#include "host/seams.h"
#include "host/services.h"
#include "host/translation.h"

namespace vorn::binding {

// ---- what the plug-in asks ----

// The host's printf-style format utility.
template <typename... Values>
std::string formatText(const char* format, Values... values) {
    return formatString(format, values...);
}

// The host's trim utility with the host's standard blank set.
inline std::string trimBlanks(const std::string& text) { return trim(text, BLANK_CHARS); }

// The host's split utility with both of its flags false: every part is
// kept as it stands, empty ones too.
inline std::vector<std::string> splitParts(const std::string& text, const char* separator) {
    return split(text, separator, false, false);
}

// kelGetPrivateProfileInt: the file as this framework takes it.
inline unsigned int profileInt(const char* section, const char* key, int defaultValue,
                               const std::string& file) {
    return kelGetPrivateProfileInt(section, key, defaultValue, file);
}

// kelMoveFile: the paths as this framework takes them.
inline int moveFile(const std::string& source, const std::string& target, bool overwrite) {
    return kelMoveFile(source, target, overwrite);
}

// CEventManager::notify with an address in its integer parameter, which
// this framework makes as wide as a pointer.
inline int notifyEvent(int event, const void* param, void* data) {
    return CEventManager::Instance()->notify(event, reinterpret_cast<std::intptr_t>(param), data);
}

// translateCode: this framework takes and returns std::string, so nothing
// is left to release.
inline std::string translate(const std::string& fileKey, int code, const std::string& text) {
    return translateCode(fileKey, code, text);
}

inline int messageBox(const char* text, unsigned int flags, unsigned int third) {
    return AllMessageBox(text, flags, third);
}

// ---- what the host check asks ----

// The names under which getInterface finds the two reader interfaces.
constexpr const char* kIcReaderInterface = "ItfCardReaderIC";
constexpr const char* kSecondGenReaderInterface = "ItfCardReader2nd";

// Every device the device manager holds, in the order they were added.
inline std::vector<IHardware*> registeredDevices() { return CHardwareMgr::Instance()->hardwares(); }

// Calls listener for every event on the host's bus until stopListening.
using EventListener = std::function<void(int event, const void* param, void* data)>;
inline int listenToEvents(EventListener listener) {
    return CEventManager::Instance()->subscribe(
        [listener](int event, std::intptr_t param, void* data) {
            listener(event, reinterpret_cast<const void*>(param), data);
        });
}
inline void stopListening(int id) { CEventManager::Instance()->unsubscribe(id); }

// How many times a device passed false to setComUsed or setUsbUsed since
// the framework started; -1 when the framework keeps no such count.
inline long releasedClaims() {
    long released = 0;
    for (const host_seam::PortCall& call : host_seam::journal().portCalls) {
        if (call.operation.rfind("set", 0) == 0 && !call.used) ++released;
    }
    return released;
}

}  // namespace vorn::binding

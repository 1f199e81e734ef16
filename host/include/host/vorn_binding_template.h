// vorn_binding.h for YOUR host framework: copy this file into your SDK
// folder as include/host/vorn_binding.h and fill in each function with your
// framework's own name and argument forms. hardware_VORN and vorn-host-check
// call only these functions for whatever the contract leaves to the host;
// everything else they use by the contract's names, which your framework
// must give as they stand: the classes IAny .. ItfCardReader2nd with their
// table slots, CHardwareMgr, kelGetPrivateProfileInt, kelMoveFile,
// CEventManager, translateCode, AllMessageBox, g_systemLanguageCode,
// g_enableTranslate, EMPTY and getCardName, and the enumeration types
// HW_READER_TYPE, HW_FUNCTION and HW_CARD_TYPE (their values by number
// only: 1, 7, 8 and 4 and 0, 3, 4, 5).
//
// Our own stand-in's vorn_binding.h, beside this file, is a filled-in
// example; tests/second_host/include/host/vorn_binding.h is one for a
// framework whose names and types all differ. Each your...() and YOUR_...
// below is a name to replace: until it is, the build stops there.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Your framework's headers, as your SDK names them.
#include "host/hardware.h"
// #include "host/<your string utilities>.h"
// #include "host/<your translation and message box>.h"

namespace vorn::binding {

// ---- what the plug-in asks ----

// Your printf-style format utility. The plug-in passes "%010u" with an
// unsigned int, and "img\P%s.bmp" with a const char*.
template <typename... Values>
std::string formatText(const char* format, Values... values) {
    return yourFormat(format, values...);
}

// Your trim utility with your standard blank set.
inline std::string trimBlanks(const std::string& text) { return yourTrim(text, YOUR_BLANKS); }

// Your split utility: every part between separators, in order, empty ones
// kept and none trimmed (the contract's "both flags false"). Convert your
// framework's list type to std::vector here.
inline std::vector<std::string> splitParts(const std::string& text, const char* separator) {
    std::vector<std::string> parts;
    for (const auto& part : yourSplit(text, separator, false, false)) parts.push_back(part);
    return parts;
}

// kelGetPrivateProfileInt. If yours takes const char* for the file, pass
// file.c_str().
inline unsigned int profileInt(const char* section, const char* key, int defaultValue,
                               const std::string& file) {
    return kelGetPrivateProfileInt(section, key, defaultValue, file /* .c_str() */);
}

// kelMoveFile(source, target, overwrite); the result is not looked at.
inline int moveFile(const std::string& source, const std::string& target, bool overwrite) {
    return kelMoveFile(source /* .c_str() */, target /* .c_str() */, overwrite);
}

// CEventManager::notify(event, param, data): param carries an address, so
// cast it to your parameter's type, which must be as wide as a pointer.
inline int notifyEvent(int event, const void* param, void* data) {
    return CEventManager::Instance()->notify(event, reinterpret_cast<YOUR_PARAM_TYPE>(param), data);
}

// translateCode(fileKey, code, text) as a std::string. If yours returns a
// text that the caller releases, copy it and release it here.
inline std::string translate(const std::string& fileKey, int code, const std::string& text) {
    return translateCode(fileKey /* .c_str() */, code, text /* .c_str() */);
}

// AllMessageBox(text, flags, third): the plug-in passes 0 or 64 and 0.
inline int messageBox(const char* text, unsigned int flags, unsigned int third) {
    return AllMessageBox(text, flags, third);
}

// ---- what the host check asks ----

// The names under which your getInterface finds the two reader interfaces.
constexpr const char* kIcReaderInterface = YOUR_IC_READER_INTERFACE_NAME;
constexpr const char* kSecondGenReaderInterface = YOUR_2ND_READER_INTERFACE_NAME;

// Every device your device manager holds.
inline std::vector<IHardware*> registeredDevices() {
    std::vector<IHardware*> devices;
    for (IHardware* device : yourDevices(CHardwareMgr::Instance())) devices.push_back(device);
    return devices;
}

// Subscribe listener to every event of your bus; return an id for
// stopListening.
using EventListener = std::function<void(int event, const void* param, void* data)>;
inline int listenToEvents(EventListener listener) { return yourSubscribe(listener); }
inline void stopListening(int id) { yourUnsubscribe(id); }

// How many times a device passed false to setComUsed or setUsbUsed; -1 if
// your framework cannot tell (the check then skips that one test).
inline long releasedClaims() { return -1; }

}  // namespace vorn::binding

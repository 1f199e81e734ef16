// The host's device manager and port registries (CHardwareMgr in
// host/hardware.h). Every call is journaled.
#include <algorithm>
#include <mutex>
#include <string>

#include "host/hardware.h"
#include "journal_internal.h"

namespace {

// One lock for the manager's state: devices claim ports from several
// threads. Never destroyed, like the manager itself.
std::mutex& managerMutex() {
    static std::mutex* const mutex = new std::mutex;
    return *mutex;
}

std::string queryLine(const char* operation, int port, bool answer) {
    return std::string(operation) + "(" + std::to_string(port) + ")=" + (answer ? "1" : "0");
}

std::string setterLine(const char* operation, int port, bool used) {
    return std::string(operation) + "(" + std::to_string(port) + "," + (used ? "1" : "0") + ")";
}

}  // namespace

CHardwareMgr* CHardwareMgr::Instance() {
    // Heap-allocated and never deleted: libraries register and unregister
    // devices from their static initialisation and destruction, whatever
    // the order in which the libraries are torn down.
    static CHardwareMgr* const instance = new CHardwareMgr;
    return instance;
}

int CHardwareMgr::addHardware(IHardware* hardware) {
    host_internal::recordCall("addHardware");
    std::lock_guard<std::mutex> lock(managerMutex());
    if (hardware == nullptr) return -1;  // a device that could not be built
    if (std::find(hardwares_.begin(), hardwares_.end(), hardware) != hardwares_.end()) return -1;
    hardwares_.push_back(hardware);
    return 0;
}

int CHardwareMgr::removeHardware(IHardware* hardware) {
    host_internal::recordCall("removeHardware");
    std::lock_guard<std::mutex> lock(managerMutex());
    auto it = std::find(hardwares_.begin(), hardwares_.end(), hardware);
    if (it == hardwares_.end()) return -1;
    hardwares_.erase(it);
    return 0;
}

bool CHardwareMgr::isComUsed(int port) {
    bool used;
    {
        std::lock_guard<std::mutex> lock(managerMutex());
        used = comUsed_.count(port) != 0;
    }
    host_internal::recordPort(queryLine("isComUsed", port, used), {"isComUsed", port, used});
    host_internal::runPortQueryHook({"isComUsed", port, used});
    return used;
}

bool CHardwareMgr::isUsbUsed(int port) {
    bool used;
    {
        std::lock_guard<std::mutex> lock(managerMutex());
        used = usbUsed_.count(port) != 0;
    }
    host_internal::recordPort(queryLine("isUsbUsed", port, used), {"isUsbUsed", port, used});
    host_internal::runPortQueryHook({"isUsbUsed", port, used});
    return used;
}

bool CHardwareMgr::setComUsed(int port, bool used) {
    host_internal::recordPort(setterLine("setComUsed", port, used), {"setComUsed", port, used});
    host_internal::runPortSetterHook({"setComUsed", port, used});
    std::lock_guard<std::mutex> lock(managerMutex());
    if (used) {
        comUsed_.insert(port);
    } else {
        comUsed_.erase(port);
    }
    return true;
}

bool CHardwareMgr::setUsbUsed(int port, bool used) {
    host_internal::recordPort(setterLine("setUsbUsed", port, used), {"setUsbUsed", port, used});
    host_internal::runPortSetterHook({"setUsbUsed", port, used});
    std::lock_guard<std::mutex> lock(managerMutex());
    if (used) {
        usbUsed_.insert(port);
    } else {
        usbUsed_.erase(port);
    }
    return true;
}

void CHardwareMgr::reset() {
    std::lock_guard<std::mutex> lock(managerMutex());
    hardwares_.clear();
    comUsed_.clear();
    usbUsed_.clear();
}

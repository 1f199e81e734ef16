// The device manager: a linked list of the devices, and one bit per port
// for the claims.
#include <cstdio>

#include "host/hardware.h"

struct CHardwareMgr::Node {
    IHardware* device;
    Node* next;
};

CHardwareMgr::CHardwareMgr() = default;

CHardwareMgr* CHardwareMgr::Instance() {
    // Never deleted: devices register and unregister from their libraries'
    // static initialisation and destruction, in whatever order they run.
    static CHardwareMgr* const instance = new CHardwareMgr;
    return instance;
}

int CHardwareMgr::addHardware(IHardware* hardware) {
    if (hardware == nullptr) return -1;
    std::lock_guard<std::mutex> hold(lock_);
    Node** link = &first_;
    for (; *link != nullptr; link = &(*link)->next) {
        if ((*link)->device == hardware) return -1;
    }
    *link = new Node{hardware, nullptr};
    ++count_;
    return 0;
}

int CHardwareMgr::removeHardware(IHardware* hardware) {
    std::lock_guard<std::mutex> hold(lock_);
    for (Node** link = &first_; *link != nullptr; link = &(*link)->next) {
        if ((*link)->device != hardware) continue;
        Node* const gone = *link;
        *link = gone->next;
        delete gone;
        --count_;
        return 0;
    }
    return -1;
}

int CHardwareMgr::deviceCount() {
    std::lock_guard<std::mutex> hold(lock_);
    return count_;
}

IHardware* CHardwareMgr::deviceAt(int index) {
    std::lock_guard<std::mutex> hold(lock_);
    if (index < 0) return nullptr;
    Node* node = first_;
    for (; node != nullptr && index > 0; --index) node = node->next;
    return node != nullptr ? node->device : nullptr;
}

bool CHardwareMgr::claimed(const std::bitset<kPorts>& claims, int port) {
    if (port < 0 || port >= kPorts) return false;
    std::lock_guard<std::mutex> hold(lock_);
    return claims.test(static_cast<std::size_t>(port));
}

bool CHardwareMgr::claim(std::bitset<kPorts>& claims, const char* setter, int port, bool used) {
    if (!used) {
        // Every device of the process shares these claims: one given back
        // may be the port another device has open.
        std::fprintf(stderr, "kel: %s(%d, false): a port claim given back\n", setter, port);
    }
    std::lock_guard<std::mutex> hold(lock_);
    if (!used) ++released_;
    if (port < 0 || port >= kPorts) return false;
    claims.set(static_cast<std::size_t>(port), used);
    return true;
}

bool CHardwareMgr::isComUsed(int port) { return claimed(com_, port); }
bool CHardwareMgr::isUsbUsed(int port) { return claimed(usb_, port); }
bool CHardwareMgr::setComUsed(int port, bool used) { return claim(com_, "setComUsed", port, used); }
bool CHardwareMgr::setUsbUsed(int port, bool used) { return claim(usb_, "setUsbUsed", port, used); }

long CHardwareMgr::releasedClaimCount() {
    std::lock_guard<std::mutex> hold(lock_);
    return released_;
}

namespace {

// Code page 936, by card type number.
constexpr const char* kCardNames[] = {
    "\xCE\xB4\xD6\xAA\xBF\xA8",                  // 0 未知卡
    "\xB6\xFE\xB4\xFA\xC9\xED\xB7\xDD\xD6\xA4",  // 1 二代身份证
    "\xB4\xC5\xCC\xF5\xBF\xA8",                  // 2 磁条卡
    "CPU\xBF\xA8",                               // 3 CPU卡
    "PSAM\xBF\xA8",                              // 4 PSAM卡
    "\xD2\xF8\xD0\xD0\xBF\xA8",                  // 5 银行卡
    "\xC9\xE7\xB1\xA3\xBF\xA8",                  // 6 社保卡
    "M1\xBF\xA8",                                // 7 M1卡
    "ID\xBF\xA8",                                // 8 ID卡
};
constexpr int kCardNameCount = static_cast<int>(sizeof kCardNames / sizeof kCardNames[0]);

}  // namespace

std::string getCardName(HW_CARD_TYPE cardType) {
    const int index = static_cast<int>(cardType);
    return kCardNames[index >= 0 && index < kCardNameCount ? index : KEL_CARD_NONE];
}

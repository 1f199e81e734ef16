// A value "\Device\VornTest<process>" = "COMN" of the volatile key
// HKLM\HARDWARE\DEVICEMAP\SERIALCOMM, as a serial driver writes one. Test
// processes of one wine prefix share its registry, so a named mutex lets
// one of them at a time own such a port.
#include <windows.h>

#include <string>

#include "system_serial_port.h"

namespace vorn_test {

namespace {

constexpr const char* kSerialComm = "HARDWARE\\DEVICEMAP\\SERIALCOMM";
constexpr const char* kTurn = "vorn-test-serial-port-list";
constexpr int kFirstPort = 2;  // COM1 is where a machine has its own
constexpr int kLastPort = 16;

std::string valueName() { return "\\Device\\VornTest" + std::to_string(::GetCurrentProcessId()); }

}  // namespace

SystemSerialPort::SystemSerialPort(const std::function<bool(int)>& unlisted) {
    turn_ = ::CreateMutexA(nullptr, FALSE, kTurn);
    if (turn_ == nullptr || ::WaitForSingleObject(turn_, INFINITE) == WAIT_FAILED) return;
    for (int port = kFirstPort; port <= kLastPort && port_ == 0; ++port) {
        if (unlisted(port)) port_ = port;
    }
    if (port_ == 0) return;
    HKEY key = nullptr;
    // Only an administrator may write there: a plain user's run skips.
    if (::RegCreateKeyExA(HKEY_LOCAL_MACHINE, kSerialComm, 0, nullptr, REG_OPTION_VOLATILE,
                          KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return;
    }
    key_ = key;
    available_ = true;
}

SystemSerialPort::~SystemSerialPort() {
    if (key_ != nullptr) {
        unplug();
        ::RegCloseKey(static_cast<HKEY>(key_));
    }
    if (turn_ != nullptr) {
        ::ReleaseMutex(turn_);
        ::CloseHandle(turn_);
    }
}

void SystemSerialPort::plugIn() {
    if (key_ == nullptr) return;
    const std::string name = "COM" + std::to_string(port_);
    ::RegSetValueExA(static_cast<HKEY>(key_), valueName().c_str(), 0, REG_SZ,
                     reinterpret_cast<const BYTE*>(name.c_str()),
                     static_cast<DWORD>(name.size() + 1));
}

void SystemSerialPort::unplug() {
    if (key_ != nullptr) ::RegDeleteValueA(static_cast<HKEY>(key_), valueName().c_str());
}

}  // namespace vorn_test

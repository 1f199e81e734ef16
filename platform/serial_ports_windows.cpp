// The serial port drivers name each port they run as a value of
// HKLM\HARDWARE\DEVICEMAP\SERIALCOMM whose data is "COMN", and take the
// value away when the device goes (Device Manager's list of ports). The key
// is volatile: it is rebuilt at each start and is missing while no serial
// port exists at all.
#include <windows.h>

#include <string>

#include "platform/serial_ports.h"

namespace platform {

namespace {

constexpr const char* kDeviceMap = "HARDWARE\\DEVICEMAP";
constexpr const char* kSerialComm = "HARDWARE\\DEVICEMAP\\SERIALCOMM";

bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           ::CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()),
                            b.data(), static_cast<int>(b.size())) == CSTR_EQUAL;
}

class Key {
  public:
    explicit Key(const char* path)
        : status_(::RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_QUERY_VALUE, &key_)) {}
    ~Key() {
        if (status_ == ERROR_SUCCESS) ::RegCloseKey(key_);
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    LONG status() const { return status_; }
    HKEY get() const { return key_; }

  private:
    HKEY key_ = nullptr;
    LONG status_;
};

}  // namespace

std::optional<bool> serialPortListed(int comPort) {
    const Key ports(kSerialComm);
    if (ports.status() == ERROR_FILE_NOT_FOUND) {
        // No port at all, when the device map itself is there to say so.
        const Key map(kDeviceMap);
        if (map.status() == ERROR_SUCCESS) return false;
        return std::nullopt;
    }
    if (ports.status() != ERROR_SUCCESS) return std::nullopt;
    const std::string wanted = "COM" + std::to_string(comPort);
    for (DWORD index = 0;; ++index) {
        char name[256];
        DWORD nameSize = sizeof name;
        BYTE data[64];
        DWORD dataSize = sizeof data;
        DWORD type = 0;
        const LONG status =
            ::RegEnumValueA(ports.get(), index, name, &nameSize, nullptr, &type, data, &dataSize);
        if (status == ERROR_NO_MORE_ITEMS) return false;
        // A value too long for these buffers names no COMN.
        if (status == ERROR_MORE_DATA) continue;
        if (status != ERROR_SUCCESS) return std::nullopt;
        if (type != REG_SZ) continue;
        std::string port(reinterpret_cast<const char*>(data), dataSize);
        port.erase(port.find_last_not_of('\0') + 1);  // the data need not end in one null
        if (sameName(port, wanted)) return true;
    }
}

}  // namespace platform

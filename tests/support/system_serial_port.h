// A COM port in the system's own list of serial ports, which a test takes
// out and puts back as unplugging and plugging in a USB-serial adapter do.
// Windows only (the list's key of the registry, which wine keeps as Windows
// does); elsewhere there is no such list and available() is false. One
// such port at a time across the test processes of one system.
#pragma once

#include <functional>

namespace vorn_test {

class SystemSerialPort {
  public:
    // The first of COM2..COM16 that unlisted says the list lacks, chosen
    // once this process has its turn; not yet listed.
    explicit SystemSerialPort(const std::function<bool(int port)>& unlisted);
    ~SystemSerialPort();
    SystemSerialPort(const SystemSerialPort&) = delete;
    SystemSerialPort& operator=(const SystemSerialPort&) = delete;

    // Whether the test may change the list (it can, and may, write it).
    bool available() const { return available_; }
    int port() const { return port_; }
    void plugIn();
    void unplug();

  private:
    int port_ = 0;
    bool available_ = false;
    void* key_ = nullptr;
    void* turn_ = nullptr;
};

}  // namespace vorn_test

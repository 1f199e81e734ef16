// POSIX names no COM ports: there is no list to change.
#include "system_serial_port.h"

namespace vorn_test {

SystemSerialPort::SystemSerialPort(const std::function<bool(int)>&) {}
SystemSerialPort::~SystemSerialPort() = default;
void SystemSerialPort::plugIn() {}
void SystemSerialPort::unplug() {}

}  // namespace vorn_test

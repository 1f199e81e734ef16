// A device that only answers the device table, with the host's defaults.
#pragma once

#include <map>
#include <string>

#include "host/hardware.h"

namespace host_test {

class PlainDevice : public IHardwareImpl {
  public:
    bool isFunctionEnabled(HW_FUNCTION) override { return false; }
    std::string getDeviceUniqueID(bool) override { return {}; }
    bool initialize_impl() override { return true; }
    void terminate_impl() override {}
    int beep(int) override { return 0; }
    HW_READER_TYPE getHardwareType() override { return HW_READER_UNKNOWN; }
    std::map<HW_CARD_TYPE, std::string> getSupportedCardType() override { return {}; }
};

}  // namespace host_test

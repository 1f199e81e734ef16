// The VORN three-in-one reader as one device object of the host: a device
// (IHardwareImpl), an IC-card reader (ItfCardReaderIC) and a
// second-generation identity-card reader (ItfCardReader2nd).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "hardware_vorn/vorn_export.h"
#include "host/hardware.h"

class VORN_API CCardAccessor_VORN : public IHardwareImpl,
                                    public ItfCardReaderIC,
                                    public ItfCardReader2nd {
  public:
    CCardAccessor_VORN();
    ~CCardAccessor_VORN() override;

    CCardAccessor_VORN(const CCardAccessor_VORN&) = delete;
    CCardAccessor_VORN& operator=(const CCardAccessor_VORN&) = delete;

    // Device table.
    bool isFunctionEnabled(HW_FUNCTION function) override;
    std::string getDeviceUniqueID(bool refresh) override;
    bool initialize_impl() override;
    void terminate_impl() override;
    int beep(int length) override;
    HW_READER_TYPE getHardwareType() override;
    std::map<HW_CARD_TYPE, std::string> getSupportedCardType() override;
    // The reader's own display name. Not const, so it is a new slot: a caller
    // holding the device base reaches the host's const getHardwareName.
    virtual std::string getHardwareName();
    using IHardwareImpl::getHardwareName;

    // IC reader table.
    int read(std::string& data, int block, bool check, const std::uint8_t* key, std::uint8_t* out,
             unsigned int length, std::string* error) override;
    int write(std::uint8_t sector, std::string& data, int block, bool check, std::uint8_t* key,
              std::uint8_t* in, unsigned int length, std::string* error) override;
    int password(std::uint8_t sector, std::string& data, int block, bool check,
                 std::uint8_t* oldKey, std::uint8_t* newKey) override;
    std::string getErrorInfo(int code) override;

    // Second-generation reader table.
    bool readCard(std::vector<std::string>& fields, HW_CARD_TYPE cardType, bool showMessages,
                  int timeout) override;
    bool scanImg(const char* path) override;
    std::string getTotalFileName() const override;
    std::string getHeadFileName() const override;

    // The photo file name of the last identity-card read, the class's only
    // data member. The lock that makes it safe to ask for from any thread
    // lives in the process-wide reader state, so the class keeps the shape a
    // host that imports it expects.
    std::string headFileName;
};

// The host's hardware framework: device and reader interfaces, the device
// manager and the INI reader that devices use for their settings.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "host/host_api.h"

enum HW_READER_TYPE : std::int32_t {
    HW_READER_UNKNOWN = 0,
    HW_READER_MAGNETIC = 1,
    HW_READER_IC = 2,
    HW_READER_ID_2ND = 3,
    HW_READER_MULTI_CARD = 4,
};

enum HW_FUNCTION : std::int32_t {
    HW_FUNC_READ_CARD_NUMBER = 0,
    HW_FUNC_WRITE_CARD = 1,
    HW_FUNC_PASSWORD = 2,
    HW_FUNC_READ_ID_2ND = 3,
    HW_FUNC_BEEP = 4,
    HW_FUNC_READ_PHOTO = 5,
    HW_FUNC_LED = 6,
};

enum HW_CARD_TYPE : std::int32_t {
    HW_CARD_UNKNOWN = 0,
    HW_CARD_ID_2ND = 1,
    HW_CARD_MAGNETIC = 2,
    HW_CARD_CPU = 3,
    HW_CARD_PSAM = 4,
    HW_CARD_BANK = 5,
    HW_CARD_SOCIAL_SECURITY = 6,
    HW_CARD_MIFARE = 7,
    HW_CARD_EM = 8,
};

class IFunction;

class HOST_API IAny {
  public:
    IAny();
    virtual ~IAny();
};

// Records the function interfaces that a device offers.
class HOST_API IInterfaceContainer : public IAny {
  public:
    IInterfaceContainer();
    ~IInterfaceContainer() override;
    // Slot 1: every recorded interface of the named kind; returns how many
    // were found. Slot 2: the first recorded interface of the named kind, or
    // null. MSVC groups overloaded virtual functions and lays them out in
    // reverse order of declaration, so for it the two are declared the
    // other way round.
#if defined(_MSC_VER)
    virtual IFunction* getInterface(const std::string& name);
    virtual int getInterface(const std::string& name, std::vector<IFunction*>& out);
#else
    virtual int getInterface(const std::string& name, std::vector<IFunction*>& out);
    virtual IFunction* getInterface(const std::string& name);
#endif

    void addFuncInfo(IFunction* function);
    void removeFuncInfo(IFunction* function);
    const std::vector<IFunction*>& funcInfos() const { return functions_; }

  private:
    std::vector<IFunction*> functions_;
};

// The device configuration file of a device folder, as getDevConfigFile
// gives it: the Windows form, relative to the host's folder. A host program
// that checks a site before any device is loaded asks this.
HOST_API std::string deviceConfigFilePath(const std::string& folder);

// A device of the host. initialize and terminate drive the device's own
// initialize_impl and terminate_impl. Host threads may call them at once, so
// they take turns under one lock, recursive so that a device's own code may
// call either again on the same thread.
class HOST_API IHardware : public IInterfaceContainer {
  public:
    IHardware();
    ~IHardware() override;

    virtual bool initialize();
    virtual void terminate();
    virtual bool isFunctionEnabled(HW_FUNCTION function) = 0;
    virtual int check() = 0;
    virtual int repair() = 0;
    virtual std::string getDeviceUniqueID(bool refresh) = 0;
    virtual bool initialize_impl() = 0;
    virtual void terminate_impl() = 0;
    virtual int beep(int length) = 0;
    virtual HW_READER_TYPE getHardwareType() = 0;
    virtual std::string getHardwareName() const = 0;
    virtual std::map<HW_CARD_TYPE, std::string> getSupportedCardType() = 0;

    bool isInitialized() const;
    void setInitialized(bool initialized);
    // The device's folder name under the host's hardware folder.
    std::string getDeviceDir() const;
    // Path of the device configuration file of that folder
    // (deviceConfigFilePath).
    std::string getDevConfigFile(const std::string& folder) const;

    std::string deviceFolder;  // set by the host
    int openPort = 0;          // written by the device when it opens a port

  private:
    std::recursive_mutex startStop_;
    std::atomic<bool> initialized_{false};
};

class HOST_API IHardwareImpl : public IHardware {
  public:
    IHardwareImpl();
    ~IHardwareImpl() override;
    int getInterface(const std::string& name, std::vector<IFunction*>& out) override;
    IFunction* getInterface(const std::string& name) override;
    int check() override;
    int repair() override;
    std::string getHardwareName() const override;
};

// Base of every function interface that a device records in its container.
class HOST_API IFunction : public IAny {
  public:
    IFunction();
    ~IFunction() override;
};

class HOST_API ItfCardReaderUID : public virtual IFunction {
  public:
    ItfCardReaderUID();
    ~ItfCardReaderUID() override;
    virtual std::string readUID(std::vector<std::string>& fields, char* error);
};

class HOST_API ItfCardReaderIC : public ItfCardReaderUID {
  public:
    ItfCardReaderIC();
    ~ItfCardReaderIC() override;
    virtual int read(std::string& data, int block, bool check, const std::uint8_t* key,
                     std::uint8_t* out, unsigned int length, std::string* error) = 0;
    virtual int write(std::uint8_t sector, std::string& data, int block, bool check,
                      std::uint8_t* key, std::uint8_t* in, unsigned int length,
                      std::string* error) = 0;
    virtual int password(std::uint8_t sector, std::string& data, int block, bool check,
                         std::uint8_t* oldKey, std::uint8_t* newKey) = 0;
    virtual int beep(int length) = 0;
    virtual std::string getDeviceUniqueID(bool refresh) = 0;
    virtual std::string getErrorInfo(int code) = 0;
};

class HOST_API ItfCardReader2nd : public ItfCardReaderUID {
  public:
    ItfCardReader2nd();
    ~ItfCardReader2nd() override;
    virtual bool readCard(std::vector<std::string>& fields, HW_CARD_TYPE cardType,
                          bool showMessages, int timeout) = 0;
    virtual bool scanImg(const char* path) = 0;
    virtual std::string getTotalFileName() const = 0;
    virtual std::string getHeadFileName() const = 0;
};

// The host's one device manager: the devices, and the COM and USB ports
// that the devices of this process have claimed.
class HOST_API CHardwareMgr {
  public:
    static CHardwareMgr* Instance();

    int addHardware(IHardware* hardware);
    int removeHardware(IHardware* hardware);
    const std::vector<IHardware*>& hardwares() const { return hardwares_; }

    bool isComUsed(int port);
    bool isUsbUsed(int port);
    bool setComUsed(int port, bool used);
    bool setUsbUsed(int port, bool used);

    // Forgets every device and claim (a host restarting its framework).
    void reset();

  private:
    std::vector<IHardware*> hardwares_;
    std::set<int> comUsed_;
    std::set<int> usbUsed_;
};

// Display name of a card type, in code page 936.
HOST_API std::string getCardName(HW_CARD_TYPE cardType);

// The integer value of key in section of the INI file at path, or
// defaultValue when the file, section or key is missing. Signed decimal text
// is returned as its unsigned 32-bit pattern.
HOST_API unsigned int kelGetPrivateProfileInt(const char* section, const char* key,
                                              int defaultValue, const std::string& path);

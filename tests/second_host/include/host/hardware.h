// KEL hardware framework: the device and reader interfaces, the device
// manager with its port registry, card names and the INI reader.
//
// The class names, their virtual functions and the order in which they are
// declared are fixed by the device contract: devices built elsewhere
// override them by table slot. Everything else here is KEL's own.
#pragma once

#include <atomic>
#include <bitset>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "host/kel_api.h"

enum HW_READER_TYPE : std::int32_t {
    KEL_READER_NONE = 0,
    KEL_READER_MAGSTRIPE = 1,
    KEL_READER_CONTACT_IC = 2,
    KEL_READER_IDCARD = 3,
    KEL_READER_COMBO = 4,
};

enum HW_FUNCTION : std::int32_t {
    KEL_FN_CARD_NUMBER = 0,
    KEL_FN_WRITE = 1,
    KEL_FN_KEYS = 2,
    KEL_FN_IDCARD = 3,
    KEL_FN_BUZZER = 4,
    KEL_FN_PHOTO = 5,
    KEL_FN_LIGHT = 6,
};

enum HW_CARD_TYPE : std::int32_t {
    KEL_CARD_NONE = 0,
    KEL_CARD_IDCARD = 1,
    KEL_CARD_MAGSTRIPE = 2,
    KEL_CARD_CPU = 3,
    KEL_CARD_PSAM = 4,
    KEL_CARD_BANK = 5,
    KEL_CARD_SOCIAL = 6,
    KEL_CARD_M1 = 7,
    KEL_CARD_ID125K = 8,
};

using KelByte = unsigned char;

class IFunction;

class KEL_API IAny {
  public:
    IAny();
    virtual ~IAny();
};

// A device's function interfaces, as the device records them.
class KEL_API IInterfaceContainer : public IAny {
  public:
    static constexpr int kSlots = 8;

    IInterfaceContainer();
    ~IInterfaceContainer() override;

    // Kind names: "Function" (any), "CardReaderIC", "CardReader2nd". The
    // list form appends the matches that out lacks and returns how many
    // distinct ones there are; the single form returns the first or null.
    // MSVC lays out overloaded virtual functions in reverse order of
    // declaration, so for it they are declared the other way round.
#if defined(_MSC_VER)
    virtual IFunction* getInterface(const std::string& name);
    virtual int getInterface(const std::string& name, std::vector<IFunction*>& out);
#else
    virtual int getInterface(const std::string& name, std::vector<IFunction*>& out);
    virtual IFunction* getInterface(const std::string& name);
#endif

    // One record per call; removeFuncInfo forgets one record of it.
    void addFuncInfo(IFunction* function);
    void removeFuncInfo(IFunction* function);

  private:
    IFunction* slots_[kSlots] = {};
    int used_ = 0;
};

// A device. initialize and terminate take turns under one recursive lock,
// so a device's own code may call either again on the same thread.
class KEL_API IHardware : public IInterfaceContainer {
  public:
    IHardware();
    ~IHardware() override;
    IHardware(const IHardware&) = delete;
    IHardware& operator=(const IHardware&) = delete;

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
    std::string getDeviceDir();
    // "hardware\<folder>\config.ini", relative to the host's folder.
    std::string getDevConfigFile(const std::string& folder);

    // KEL's number for this device, unique in the process.
    std::uint32_t serial() const { return serial_; }
    // How many times initialize succeeded.
    unsigned long startCount() const;

  private:
    std::uint32_t serial_;
    std::atomic<std::uint32_t> flags_{0};  // bit 0: initialised

  public:
    std::string deviceFolder;  // set by the host

  private:
    std::recursive_mutex* startStop_;  // serves initialize and terminate

  public:
    int openPort = 0;  // written by the device when it opens a port

  private:
    unsigned long starts_ = 0;  // under *startStop_
};

class KEL_API IHardwareImpl : public IHardware {
  public:
    IHardwareImpl();
    ~IHardwareImpl() override;
    int getInterface(const std::string& name, std::vector<IFunction*>& out) override;
    IFunction* getInterface(const std::string& name) override;
    int check() override;
    int repair() override;
    std::string getHardwareName() const override;
};

class KEL_API IFunction : public IAny {
  public:
    IFunction();
    ~IFunction() override;
};

class KEL_API ItfCardReaderUID : public virtual IFunction {
  public:
    ItfCardReaderUID();
    ~ItfCardReaderUID() override;
    virtual std::string readUID(std::vector<std::string>& fields, char* error);
};

class KEL_API ItfCardReaderIC : public ItfCardReaderUID {
  public:
    ItfCardReaderIC();
    ~ItfCardReaderIC() override;
    virtual int read(std::string& data, int block, bool check, const KelByte* key, KelByte* out,
                     unsigned int length, std::string* error) = 0;
    virtual int write(KelByte sector, std::string& data, int block, bool check, KelByte* key,
                      KelByte* in, unsigned int length, std::string* error) = 0;
    virtual int password(KelByte sector, std::string& data, int block, bool check, KelByte* oldKey,
                         KelByte* newKey) = 0;
    virtual int beep(int length) = 0;
    virtual std::string getDeviceUniqueID(bool refresh) = 0;
    virtual std::string getErrorInfo(int code) = 0;
};

class KEL_API ItfCardReader2nd : public ItfCardReaderUID {
  public:
    ItfCardReader2nd();
    ~ItfCardReader2nd() override;
    virtual bool readCard(std::vector<std::string>& fields, HW_CARD_TYPE cardType,
                          bool showMessages, int timeout) = 0;
    virtual bool scanImg(const char* path) = 0;
    virtual std::string getTotalFileName() const = 0;
    virtual std::string getHeadFileName() const = 0;
};

// The one device manager: the devices in the order they were added, and the
// COM (1-16) and USB (1001-1016) ports that devices have claimed. A claim
// given back (false to a setter) is counted and reported: KEL's devices
// share the registry and never give a claim back.
class KEL_API CHardwareMgr {
  public:
    static constexpr int kPorts = 2048;

    static CHardwareMgr* Instance();

    int addHardware(IHardware* hardware);     // 0, or -1: null or already added
    int removeHardware(IHardware* hardware);  // 0, or -1: not added
    int deviceCount();
    IHardware* deviceAt(int index);  // null out of range

    bool isComUsed(int port);
    bool isUsbUsed(int port);
    bool setComUsed(int port, bool used);  // false for a port out of range
    bool setUsbUsed(int port, bool used);
    long releasedClaimCount();

  private:
    struct Node;
    CHardwareMgr();
    bool claim(std::bitset<kPorts>& claims, const char* setter, int port, bool used);
    bool claimed(const std::bitset<kPorts>& claims, int port);

    std::mutex lock_;
    Node* first_ = nullptr;
    int count_ = 0;
    std::bitset<kPorts> com_;
    std::bitset<kPorts> usb_;
    long released_ = 0;
};

// Display name of a card type, code page 936.
KEL_API std::string getCardName(HW_CARD_TYPE cardType);

// The integer under key in section of the INI file, or defaultValue when the
// file, the section or the key is missing or the value is empty.
KEL_API unsigned int kelGetPrivateProfileInt(const char* section, const char* key, int defaultValue,
                                             const char* file);

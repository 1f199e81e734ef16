// Every call here goes through the host framework's interfaces, as a host
// makes it; what a framework may name its own way comes from its binding
// header, vorn_binding.h.
#include "tools/host_check/reader_checks.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "hardware_vorn/CCardAccessor_VORN.h"
#include "host/vorn_binding.h"
#include "platform/library_probe.h"
#include "platform/platform.h"
#include "platform/tooling.h"

namespace host_check {

namespace {

using Fields = std::vector<std::string>;

constexpr int kReadEvent = 1002;
constexpr std::size_t kFieldCount = 13;
constexpr std::size_t kNumberEntry = 4;
constexpr std::size_t kValidityStartEntry = 7;
constexpr std::size_t kValidityEndEntry = 8;
constexpr int kReaderType = 4;
constexpr int kEmCard = 8;
constexpr int kMifareCard = 7;
constexpr int kIdentityCard = 1;
constexpr int kEnabledFunctions[] = {0, 3, 4, 5};
constexpr int kDisabledFunctions[] = {-1, 1, 2, 6, 100};
constexpr int kCardTypes[] = {1, 7, 8};
constexpr int kBeepLength = 100;
// "VORN三合一" as code page 936 bytes.
constexpr const char* kReaderName = "VORN\xC8\xFD\xBA\xCF\xD2\xBB";
constexpr int kSimplifiedChinese = 936;

// Event 1002's parameter: the reader as its device base and as its
// second-generation reader interface.
struct ReadOrigin {
    IHardware* device;
    ItfCardReader2nd* reader;
};

struct ReceivedEvent {
    ReadOrigin origin;
    Fields fields;
};

// Listens on the host's event bus for as long as it lives.
class EventLog {
  public:
    EventLog()
        : id_(vorn::binding::listenToEvents([this](int event, const void* param, void* data) {
              if (event != kReadEvent || param == nullptr || data == nullptr) return;
              events.push_back(
                  {*static_cast<const ReadOrigin*>(param), *static_cast<Fields*>(data)});
          })) {}
    ~EventLog() { vorn::binding::stopListening(id_); }
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    std::vector<ReceivedEvent> events;

  private:
    int id_;
};

std::string text(bool value) { return value ? "true" : "false"; }

bool isClaimed(int port) {
    return port >= 1000 ? CHardwareMgr::Instance()->isUsbUsed(port)
                        : CHardwareMgr::Instance()->isComUsed(port);
}

IHardware* newDevice(const std::vector<IHardware*>& before) {
    IHardware* found = nullptr;
    int added = 0;
    for (IHardware* device : vorn::binding::registeredDevices()) {
        if (std::find(before.begin(), before.end(), device) != before.end()) continue;
        found = device;
        ++added;
    }
    return added == 1 ? found : nullptr;
}

// The reader's function interface by a framework's name, in both forms.
template <typename Interface>
Interface* findInterface(Report& report, IHardware& device, const char* name) {
    std::vector<IFunction*> list;
    const int count = device.getInterface(std::string(name), list);
    report.check(count >= 1 && !list.empty() && dynamic_cast<Interface*>(list.front()) != nullptr,
                 "interface-list", {name}, std::to_string(count));
    IFunction* single = device.getInterface(std::string(name));
    report.check(single != nullptr && !list.empty() && single == list.front(), "interface-single",
                 {name});
    return single != nullptr ? dynamic_cast<Interface*>(single) : nullptr;
}

bool onlyEntryFilled(const Fields& fields, std::size_t entry) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i != entry && !fields[i].empty()) return false;
    }
    return true;
}

void checkNumberRead(Report& report, ItfCardReader2nd& reader, int type, const char* id,
                     const std::string& number) {
    Fields fields;
    const bool read = reader.readCard(fields, static_cast<HW_CARD_TYPE>(type), false, 0);
    const bool shaped = fields.size() == kFieldCount && onlyEntryFilled(fields, kNumberEntry);
    report.check(read && shaped && fields[kNumberEntry] == number, id, {number},
                 fields.size() > kNumberEntry ? fields[kNumberEntry] : text(read));
}

void checkIdentityRead(Report& report, IHardware& device, ItfCardReader2nd& reader,
                       const TestCards& cards) {
    EventLog log;
    Fields fields;
    const bool read = reader.readCard(fields, static_cast<HW_CARD_TYPE>(kIdentityCard), false, 0);
    const bool shaped = read && fields.size() == kFieldCount;
    report.check(shaped && fields[kNumberEntry] == cards.identityNumber, "read-identity",
                 {cards.identityNumber}, shaped ? fields[kNumberEntry] : text(read));
    report.check(shaped && fields[kValidityStartEntry] == cards.validityStart &&
                     fields[kValidityEndEntry] == cards.validityEnd,
                 "validity", {cards.validityStart, cards.validityEnd});

    const std::string photo = "img\\P" + cards.identityNumber + ".bmp";
    const std::string head = reader.getHeadFileName();
    report.check(head == photo, "head-file-name", {photo}, head);
    const auto start = platform::regularFilePrefix(platform::nativePath(photo), 2);
    report.check(start && *start == "BM", "photo", {photo});

    const bool once = log.events.size() == 1;
    report.check(once && log.events[0].origin.device == &device &&
                     log.events[0].origin.reader == &reader && log.events[0].fields == fields,
                 "event", {}, std::to_string(log.events.size()));
}

void checkReads(Report& report, IHardware& device, ItfCardReader2nd& reader,
                const TestCards& cards) {
    {
        EventLog log;
        checkNumberRead(report, reader, kEmCard, "read-em", cards.emNumber);
        checkNumberRead(report, reader, kMifareCard, "read-mifare", cards.mifareNumber);
        report.check(log.events.empty(), "no-event", {}, std::to_string(log.events.size()));
    }
    checkIdentityRead(report, device, reader, cards);
}

void checkQueries(Report& report, IHardware& device, ItfCardReaderIC& ic) {
    std::string number;
    const int polled = ic.read(number, -1, false, nullptr, nullptr, 0, nullptr);
    report.check(polled == 0 && !number.empty(), "ic-poll", {number}, std::to_string(polled));

    report.check(device.beep(kBeepLength) == 0 && ic.beep(kBeepLength) == 0, "beep");

    bool functions = true;
    for (int f : kEnabledFunctions)
        functions &= device.isFunctionEnabled(static_cast<HW_FUNCTION>(f));
    for (int f : kDisabledFunctions)
        functions &= !device.isFunctionEnabled(static_cast<HW_FUNCTION>(f));
    report.check(functions, "functions");

    const auto types = device.getSupportedCardType();
    bool named = types.size() == std::size(kCardTypes);
    for (int type : kCardTypes) {
        const auto found = types.find(static_cast<HW_CARD_TYPE>(type));
        named &=
            found != types.end() && found->second == getCardName(static_cast<HW_CARD_TYPE>(type));
    }
    report.check(named, "card-types", {}, std::to_string(types.size()));

    // Slot 13 is the host base's const name; only the class itself answers
    // with the reader's own (slot 15).
    const IHardware& base = device;
    const std::string baseName = base.getHardwareName();
    const std::string ownName = static_cast<CCardAccessor_VORN&>(device).getHardwareName();
    report.check(baseName != kReaderName && ownName == kReaderName, "name-slots",
                 {platform::cp936ToUtf8(baseName), platform::cp936ToUtf8(ownName)});
}

// Terminates, then initialises again: the reader must find its own port,
// whose claim it kept.
void checkRestart(Report& report, IHardware& device, int port) {
    device.terminate();
    report.check(!device.isInitialized(), "terminated");
    report.check(isClaimed(port), "claim-kept", {std::to_string(port)});
    const bool again = device.initialize();
    report.check(again && device.openPort == port, "reinitialised", {std::to_string(port)},
                 std::to_string(device.openPort));
}

void checkNoRelease(Report& report) {
    const long released = vorn::binding::releasedClaims();
    if (released < 0) {
        report.note("no-release-uncounted");
        return;
    }
    report.check(released == 0, "no-release", {}, std::to_string(released));
}

}  // namespace

void runReaderChecks(Report& report, const std::string& pluginPath, const std::string& deviceFolder,
                     const TestCards& cards) {
    g_systemLanguageCode = kSimplifiedChinese;
    g_enableTranslate = 0;
    const std::vector<IHardware*> before = vorn::binding::registeredDevices();
    const platform::LibraryProbe probe = platform::probeLibrary(pluginPath);
    platform::LibraryHandle plugin = probe.handle;
    report.check(plugin != nullptr, "loaded", {platform::systemToUtf8(pluginPath)},
                 platform::systemToUtf8(probe.reason));
    if (plugin == nullptr) return;
    IHardware* device = newDevice(before);
    report.check(device != nullptr, "registered");
    if (device == nullptr) return;
    report.check(static_cast<int>(device->getHardwareType()) == kReaderType, "reader-type");

    auto* ic = findInterface<ItfCardReaderIC>(report, *device, vorn::binding::kIcReaderInterface);
    auto* reader =
        findInterface<ItfCardReader2nd>(report, *device, vorn::binding::kSecondGenReaderInterface);
    device->deviceFolder = deviceFolder;
    const bool initialised = device->initialize();
    const int port = device->openPort;
    report.check(initialised, "initialised", {std::to_string(port)});
    if (initialised) {
        report.check(isClaimed(port), "port-claimed", {std::to_string(port)});
        if (reader != nullptr) checkReads(report, *device, *reader, cards);
        if (ic != nullptr) checkQueries(report, *device, *ic);
        checkRestart(report, *device, port);
    }

    // The registrar terminates a reader that is still initialised.
    platform::releaseLibrary(plugin);
    const std::vector<IHardware*> after = vorn::binding::registeredDevices();
    report.check(std::find(after.begin(), after.end(), device) == after.end(), "unloaded");
    checkNoRelease(report);
}

}  // namespace host_check

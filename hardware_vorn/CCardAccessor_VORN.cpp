// The reader object: every operation of its four tables. Each takes the
// reader-wide lock where it reaches the vendor library or the process-wide
// records and calls down into connection/ and reading/. Host code that may
// wait or call back into the reader (a message box, event 1002) runs without
// the lock, so another thread is not held up while it runs.
#include "hardware_vorn/CCardAccessor_VORN.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <type_traits>

#include "hardware_vorn/diagnostics/plugin_log.h"
#include "hardware_vorn/host_values.h"
#include "hardware_vorn/messages.h"
#include "hardware_vorn/reader_state.h"
#include "hardware_vorn/reading/beep.h"
#include "hardware_vorn/reading/head_file_name.h"
#include "hardware_vorn/reading/ic_operations.h"
#include "hardware_vorn/reading/typed_read.h"

namespace {

using Lock = vorn::ReaderLock;

// The shape a host that imports the class relies on: these bases and one
// std::string, headFileName. The class adds no other data.
struct ExportedShape : IHardwareImpl, ItfCardReaderIC, ItfCardReader2nd {
    std::string headFileName;
};
static_assert(std::is_same<decltype(CCardAccessor_VORN::headFileName), std::string>::value,
              "headFileName is a std::string");
static_assert(sizeof(CCardAccessor_VORN) == sizeof(ExportedShape) &&
                  alignof(CCardAccessor_VORN) == alignof(ExportedShape),
              "CCardAccessor_VORN holds nothing but its bases and headFileName");

constexpr std::int32_t kEnabledFunctions[] = {
    vorn::reader_function::kReadCardNumber, vorn::reader_function::kReadIdentityCard,
    vorn::reader_function::kBeep, vorn::reader_function::kReadPhoto};
constexpr std::int32_t kSupportedCardTypes[] = {
    vorn::card_type::kIdentityCard, vorn::card_type::kMifareCard, vorn::card_type::kEmCard};
constexpr int kFailureBeepLength = 500;
constexpr int kSuccess = 0;
constexpr int kFailure = -1;
constexpr int kBeepResult = 0;

// The host's getters are not const: the device is asked as it is.
std::string deviceConfigFile(IHardware& device) {
    return device.getDevConfigFile(device.getDeviceDir());
}

std::optional<vorn::MessageId> openOutcomeMessage(vorn::OpenOutcome outcome) {
    switch (outcome) {
        case vorn::OpenOutcome::LibraryNotBound:
            return vorn::MessageId::LoadLibraryFailed;
        case vorn::OpenOutcome::NoPortAnswered:
            return vorn::MessageId::OpenPortFailed;
        case vorn::OpenOutcome::Ready:
            break;
    }
    return std::nullopt;
}

void showBox(vorn::MessageId id) {
    vorn::runHostCode([id] { vorn::showMessage(id); });
}

// What a read of this reader needs; eventSwitch is the operation's own copy
// of notify_2nd_read_event.
vorn::ReadContext readContext(CCardAccessor_VORN& reader, vorn::OnceSetting& eventSwitch) {
    vorn::ReaderState& state = vorn::readerState();
    vorn::Connection& connection = state.connection;
    IHardware& device = reader;
    return vorn::ReadContext{connection.settings,
                             connection.api,
                             vorn::HeadFileName{reader.headFileName, state.headFileNameLock},
                             vorn::ReadEventOrigin{&device, &reader},
                             [&reader](int length) { reader.beep(length); },
                             [&device, &eventSwitch] {
                                 return vorn::onceValue(eventSwitch, [&device] {
                                     return vorn::readSetting(vorn::kReadEventEnabled,
                                                              deviceConfigFile(device));
                                 });
                             },
                             vorn::runHostCode};
}

}  // namespace

CCardAccessor_VORN::CCardAccessor_VORN() {
    // Both reader interfaces share the one IFunction part, so the container
    // receives the same pointer twice.
    addFuncInfo(static_cast<IFunction*>(static_cast<ItfCardReader2nd*>(this)));
    addFuncInfo(static_cast<IFunction*>(static_cast<ItfCardReaderIC*>(this)));
}

CCardAccessor_VORN::~CCardAccessor_VORN() {
    removeFuncInfo(static_cast<IFunction*>(static_cast<ItfCardReader2nd*>(this)));
    removeFuncInfo(static_cast<IFunction*>(static_cast<ItfCardReaderIC*>(this)));
    IHardwareImpl::terminate();
}

// --- device table ------------------------------------------------------------

bool CCardAccessor_VORN::isFunctionEnabled(HW_FUNCTION function) {
    return std::find(std::begin(kEnabledFunctions), std::end(kEnabledFunctions),
                     vorn::numberOf(function)) != std::end(kEnabledFunctions);
}

std::string CCardAccessor_VORN::getDeviceUniqueID(bool /*refresh*/) { return std::string(); }

bool CCardAccessor_VORN::initialize_impl() {
    vorn::OpenOutcome outcome;
    {
        Lock hold(vorn::readerState());
        outcome = vorn::openConnection(
            vorn::readerState().connection, deviceFolder,
            [this] { return getDevConfigFile(deviceFolder); }, openPort);
    }
    if (std::optional<vorn::MessageId> failure = openOutcomeMessage(outcome)) {
        showBox(*failure);
    }
    return outcome == vorn::OpenOutcome::Ready;
}

void CCardAccessor_VORN::terminate_impl() {
    Lock hold(vorn::readerState());
    vorn::closeConnection(vorn::readerState().connection);
    vorn::log::stop();
}

int CCardAccessor_VORN::beep(int length) {
    vorn::ReaderState& state = vorn::readerState();
    Lock hold(state);
    // Read at the first call, whatever its length.
    const unsigned int enabled = vorn::onceValue(state.beepEnabled, [this] {
        return vorn::readSetting(vorn::kBeepEnabled, deviceConfigFile(*this));
    });
    vorn::soundBeep(state.connection.api, enabled, length);
    return kBeepResult;
}

HW_READER_TYPE CCardAccessor_VORN::getHardwareType() {
    return static_cast<HW_READER_TYPE>(vorn::kMultiCardReader);
}

std::map<HW_CARD_TYPE, std::string> CCardAccessor_VORN::getSupportedCardType() {
    std::map<HW_CARD_TYPE, std::string> types;
    for (std::int32_t number : kSupportedCardTypes) {
        const HW_CARD_TYPE type = vorn::asCardType(number);
        types[type] = getCardName(type);
    }
    return types;
}

std::string CCardAccessor_VORN::getHardwareName() {
    return vorn::messageText(vorn::MessageId::HardwareName);
}

// --- IC reader table ------------------------------------------------------------

int CCardAccessor_VORN::read(std::string& data, int block, bool /*check*/,
                             const std::uint8_t* /*key*/, std::uint8_t* /*out*/,
                             unsigned int /*length*/, std::string* /*error*/) {
    if (!vorn::asksForCardNumber(block)) return kFailure;
    vorn::ReaderState& state = vorn::readerState();
    Lock hold(state);
    // Nothing found, or nothing to ask: argument 1 is cleared either way.
    data = vorn::pollCardNumber(readContext(*this, state.readEventSwitch));
    return data.empty() ? kFailure : kSuccess;
}

int CCardAccessor_VORN::write(std::uint8_t /*sector*/, std::string& /*data*/, int block,
                              bool /*check*/, std::uint8_t* /*key*/, std::uint8_t* in,
                              unsigned int /*length*/, std::string* /*error*/) {
    vorn::ReaderState& state = vorn::readerState();
    Lock hold(state);
    return vorn::writeBlock(state.connection.api, block, in) ? kSuccess : kFailure;
}

int CCardAccessor_VORN::password(std::uint8_t /*sector*/, std::string& /*data*/, int /*block*/,
                                 bool /*check*/, std::uint8_t* /*oldKey*/,
                                 std::uint8_t* /*newKey*/) {
    showBox(vorn::MessageId::InterfaceNotSupported);
    return kFailure;
}

std::string CCardAccessor_VORN::getErrorInfo(int /*code*/) {
    return vorn::messageText(vorn::MessageId::UnknownError);
}

// --- second-generation reader table ---------------------------------------------

bool CCardAccessor_VORN::readCard(std::vector<std::string>& fields, HW_CARD_TYPE cardType,
                                  bool showMessages, int /*timeout*/) {
    if (!vorn::isReadableCardType(cardType)) {
        if (showMessages) showBox(vorn::MessageId::CardTypeNotSupported);
        return false;
    }
    bool found = false;
    {
        vorn::ReaderState& state = vorn::readerState();
        Lock hold(state);
        found =
            !vorn::readTypedCard(readContext(*this, state.readCardEventSwitch), fields, cardType)
                 .empty();
        if (!found && showMessages) beep(kFailureBeepLength);
    }
    if (!found && showMessages) showBox(vorn::MessageId::ReadCardFailed);
    return found;
}

bool CCardAccessor_VORN::scanImg(const char* /*path*/) { return false; }

std::string CCardAccessor_VORN::getTotalFileName() const { return std::string(); }

std::string CCardAccessor_VORN::getHeadFileName() const {
    // A listener of this thread's own read gets that read's photo.
    if (const std::string* own = vorn::OwnReadEvent::photoName()) return *own;
    std::lock_guard<std::mutex> hold(vorn::readerState().headFileNameLock);
    return headFileName;
}

// Construction, destruction and the identity and capability queries of the
// reader object.
#include "hardware_vorn/CCardAccessor_VORN.h"

#include <algorithm>
#include <iterator>

#include "hardware_vorn/messages.h"

namespace {

constexpr HW_READER_TYPE kReaderType = static_cast<HW_READER_TYPE>(4);
constexpr HW_FUNCTION kEnabledFunctions[] = {
    static_cast<HW_FUNCTION>(0), static_cast<HW_FUNCTION>(3), static_cast<HW_FUNCTION>(4),
    static_cast<HW_FUNCTION>(5)};
// Identity card, Mifare card, EM card.
constexpr HW_CARD_TYPE kSupportedCardTypes[] = {
    static_cast<HW_CARD_TYPE>(1), static_cast<HW_CARD_TYPE>(7), static_cast<HW_CARD_TYPE>(8)};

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

bool CCardAccessor_VORN::isFunctionEnabled(HW_FUNCTION function) {
    return std::find(std::begin(kEnabledFunctions), std::end(kEnabledFunctions), function) !=
           std::end(kEnabledFunctions);
}

HW_READER_TYPE CCardAccessor_VORN::getHardwareType() { return kReaderType; }

std::string CCardAccessor_VORN::getHardwareName() {
    return vorn::messageText(vorn::MessageId::HardwareName);
}

std::map<HW_CARD_TYPE, std::string> CCardAccessor_VORN::getSupportedCardType() {
    std::map<HW_CARD_TYPE, std::string> types;
    for (HW_CARD_TYPE type : kSupportedCardTypes) {
        types[type] = getCardName(type);
    }
    return types;
}

std::string CCardAccessor_VORN::getTotalFileName() const { return std::string(); }

std::string CCardAccessor_VORN::getHeadFileName() const { return headFileName; }

bool CCardAccessor_VORN::scanImg(const char* /*path*/) { return false; }

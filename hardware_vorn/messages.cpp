#include "hardware_vorn/messages.h"

#include "hardware_vorn/diagnostics/plugin_log.h"
#include "hardware_vorn/texts_cp936.h"
#include "host/vorn_binding.h"

namespace vorn {

namespace {

struct Message {
    int code;
    const char* fileKey;
    const char* text;       // code page 936, from texts.txt
    unsigned int boxFlags;  // flags word when shown in a box
};

constexpr const char* kModuleFileKey = ".\\hardware_VORN";
constexpr const char* kHeaderFileKey = "project\\hardware_vorn\\hardware_VORN";
constexpr int kSimplifiedChinese = 936;
constexpr unsigned int kPlainBox = 0;         // MB_OK
constexpr unsigned int kInformationBox = 64;  // MB_ICONINFORMATION
constexpr unsigned int kNoBox = 0;
constexpr unsigned int kThirdWord = 0;

// Indexed by MessageId.
constexpr Message kMessages[] = {
    {43, kModuleFileKey, texts::kLoadLibraryFailed, kInformationBox},
    {44, kHeaderFileKey, texts::kHardwareName, kNoBox},
    {130, kModuleFileKey, texts::kOpenPortFailed, kPlainBox},
    {169, kModuleFileKey, texts::kCardTypeNotSupported, kPlainBox},
    {312, kModuleFileKey, texts::kReadCardFailed, kPlainBox},
    {497, kModuleFileKey, texts::kInterfaceNotSupported, kPlainBox},
    {522, kModuleFileKey, texts::kUnknownError, kNoBox},
};

constexpr bool codeAt(MessageId id, int code) {
    return kMessages[static_cast<int>(id)].code == code;
}
static_assert(codeAt(MessageId::LoadLibraryFailed, 43) && codeAt(MessageId::HardwareName, 44) &&
                  codeAt(MessageId::OpenPortFailed, 130) &&
                  codeAt(MessageId::CardTypeNotSupported, 169) &&
                  codeAt(MessageId::ReadCardFailed, 312) &&
                  codeAt(MessageId::InterfaceNotSupported, 497) &&
                  codeAt(MessageId::UnknownError, 522),
              "the message table follows MessageId");

const Message& message(MessageId id) { return kMessages[static_cast<int>(id)]; }

// The text to show or return: the host's translation when the host runs in
// another language or has translation on, else the built-in text.
std::string localise(const std::string& fileKey, int code, const std::string& text) {
    // Read afresh every time: a language switch applies at the next message.
    if (g_systemLanguageCode != kSimplifiedChinese || g_enableTranslate != 0) {
        return binding::translate(fileKey, code, text);
    }
    return text;
}

}  // namespace

void showMessage(MessageId id) {
    const Message& m = message(id);
    // By its code: the log keeps to plain bytes whatever the host's language.
    log::note(log::Level::Failures, "message-shown", "code", m.code);
    log::writePending();  // boxes are shown with the reader-wide lock released
    const std::string text = localise(m.fileKey, m.code, m.text);
    binding::messageBox(text.c_str(), m.boxFlags, kThirdWord);
}

std::string messageText(MessageId id) {
    const Message& m = message(id);
    return localise(m.fileKey, m.code, m.text);
}

int messageCode(MessageId id) { return message(id).code; }

unsigned int messageBoxFlags(MessageId id) { return message(id).boxFlags; }

}  // namespace vorn

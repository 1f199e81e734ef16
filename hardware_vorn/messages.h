// Every text the plug-in shows or returns, and the one procedure that
// translates and delivers it.
#pragma once

#include <string>

namespace vorn {

enum class MessageId {
    LoadLibraryFailed,      // 43
    HardwareName,           // 44
    OpenPortFailed,         // 130
    CardTypeNotSupported,   // 169
    ReadCardFailed,         // 312
    InterfaceNotSupported,  // 497
    UnknownError,           // 522
};

// Shows the message in the host's modal box; returns once it is closed.
void showMessage(MessageId id);
// The localised text of the message, for returning to the caller.
std::string messageText(MessageId id);
// Its code and the flags word of its box, for a host program that names the
// message it shows.
int messageCode(MessageId id);
unsigned int messageBoxFlags(MessageId id);

}  // namespace vorn

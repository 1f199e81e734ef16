// Display names of the card types (getCardName in host/hardware.h), code
// page 936 from host/texts.txt.
#include "host/hardware.h"
#include "host/texts_cp936.h"

std::string getCardName(HW_CARD_TYPE cardType) {
    // There is no default label, so a compiler that checks enum switches can point out a card type
    // added without a name.
    switch (cardType) {
        case HW_CARD_ID_2ND:
            return host_texts::kCardId2nd;
        case HW_CARD_MAGNETIC:
            return host_texts::kCardMagnetic;
        case HW_CARD_CPU:
            return host_texts::kCardCpu;
        case HW_CARD_PSAM:
            return host_texts::kCardPsam;
        case HW_CARD_BANK:
            return host_texts::kCardBank;
        case HW_CARD_SOCIAL_SECURITY:
            return host_texts::kCardSocialSecurity;
        case HW_CARD_MIFARE:
            return host_texts::kCardMifare;
        case HW_CARD_EM:
            return host_texts::kCardEm;
        case HW_CARD_UNKNOWN:
            break;
    }
    // HW_CARD_UNKNOWN and values outside the enumerators, such as 9, both end here, so every input
    // gets a name.
    return host_texts::kCardUnknown;
}

// Display names of the card types (getCardName in host/hardware.h).
//
// Compiled with the GBK execution charset: the names are code page 936 at
// run time.
#include "host/hardware.h"

std::string getCardName(HW_CARD_TYPE cardType) {
    switch (cardType) {
        case HW_CARD_ID_2ND:
            return "二代身份证";
        case HW_CARD_MAGNETIC:
            return "磁条卡";
        case HW_CARD_CPU:
            return "CPU卡";
        case HW_CARD_PSAM:
            return "PSAM卡";
        case HW_CARD_BANK:
            return "银行卡";
        case HW_CARD_SOCIAL_SECURITY:
            return "社保卡";
        case HW_CARD_MIFARE:
            return "Mifare卡";
        case HW_CARD_EM:
            return "EM卡";
        case HW_CARD_UNKNOWN:
            break;
    }
    return "未知卡";
}

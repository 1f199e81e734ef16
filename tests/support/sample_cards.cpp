/*
 * Holds the sample identity card as scenario text and as the list a read should give; a change to
 * one needs the same change in the other.
 */
#include "sample_cards.h"

namespace vorn_test {

const char* const kIdentityScenario =
    "id.name = 张三\n"
    "id.sex = 男\n"
    "id.nation = 汉\n"
    "id.birth = 19491231\n"
    "id.address = 北京市东城区景山前街4号\n"
    "id.number = " VORN_TEST_IDENTITY_NUMBER
    "\n"
    "id.authority = 北京市公安局东城分局\n"
    "id.validity = 20100101-20300101\n";

std::vector<std::string> identityFieldsUtf8() {
    // The order is not the scenario's: the number comes before the address, the validity is split
    // into two dates, and four empty entries make up the 13.
    return {"张三",
            "男",
            "汉",
            "19491231",
            kIdentityNumber,
            "北京市东城区景山前街4号",
            "北京市公安局东城分局",
            "20100101",
            "20300101",
            "",
            "",
            "",
            ""};
}

std::string photoNameWith(const std::string& namePart) {
    return VORN_TEST_PHOTO_PREFIX + namePart + VORN_TEST_PHOTO_SUFFIX;
}

}  // namespace vorn_test

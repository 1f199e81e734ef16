// The cards that the suites, the soak program and the benchmarks put on the
// simulated reader, and what a read of each gives: the one place for them.
#pragma once

#include <string>
#include <vector>

// Literals, so that the texts built from them are constants too.
#define VORN_TEST_IDENTITY_NUMBER "11010519491231002X"
// Every photo name is this, the identity number made safe, then ".bmp".
#define VORN_TEST_PHOTO_PREFIX "img\\P"
#define VORN_TEST_PHOTO_SUFFIX ".bmp"

namespace vorn_test {

// As a scenario writes it: UTF-8 fields, delivered by the reader in GBK.
extern const char* const kIdentityScenario;
constexpr const char* kIdentityNumber = VORN_TEST_IDENTITY_NUMBER;
constexpr const char* kIdentityPhotoName =
    VORN_TEST_PHOTO_PREFIX VORN_TEST_IDENTITY_NUMBER VORN_TEST_PHOTO_SUFFIX;

// The 13 entries a read of that card gives, in UTF-8.
std::vector<std::string> identityFieldsUtf8();

// The photo name whose part after the prefix is namePart.
std::string photoNameWith(const std::string& namePart);

// An EM and a Mifare card as scenario lines, and the number a read gives.
constexpr const char* kEmCardScenario = "em_card = 12345678\n";
constexpr const char* kEmCardNumber = "0012345678";
constexpr const char* kMifareCardScenario = "mifare_card = 305419896\n";
constexpr const char* kMifareCardNumber = "0305419896";

}  // namespace vorn_test

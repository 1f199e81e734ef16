// The identity card that the suites put on the simulated reader.
#pragma once

#include <string>
#include <vector>

namespace vorn_test {

// As a scenario writes it: UTF-8 fields, delivered by the reader in GBK.
extern const char* const kIdentityScenario;
constexpr const char* kIdentityNumber = "11010519491231002X";
constexpr const char* kIdentityPhotoName = "img\\P11010519491231002X.bmp";

// The 13 entries a read of that card gives, in UTF-8.
std::vector<std::string> identityFieldsUtf8();

}  // namespace vorn_test

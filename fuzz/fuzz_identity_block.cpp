// Any bytes as an identity data block: the field list always has 13 entries,
// no entry is longer than its field, and the photo name stays one file
// directly inside img.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "hardware_vorn/reading/card_records.h"

namespace {

namespace f = vendor::id_field;

constexpr const char* kPhotoPrefix = "img\\P";
constexpr const char* kPhotoSuffix = ".bmp";

// The list entries that come from one field, with that field's width.
struct EntryWidth {
    std::size_t entry;
    std::size_t width;
};
constexpr EntryWidth kEntryWidths[] = {
    {0, f::kName.width},      {1, f::kSex.width},      {2, f::kNation.width},
    {3, f::kBirth.width},     {4, f::kIdNumber.width}, {5, f::kAddress.width},
    {6, f::kAuthority.width}, {7, f::kValidity.width}, {8, f::kValidity.width},
};

void require(bool condition) {
    if (!condition) std::abort();
}

bool isPathCharacter(char c) { return c == '\\' || c == '/' || c == ':'; }

bool startsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void checkPhotoName(const std::string& identityNumber) {
    const std::string name = vorn::photoFileName(identityNumber);
    const std::string prefix = kPhotoPrefix;
    const std::string suffix = kPhotoSuffix;
    require(startsWith(name, prefix) && endsWith(name, suffix));
    require(name.size() == prefix.size() + identityNumber.size() + suffix.size());
    const std::string file = name.substr(prefix.size(), identityNumber.size());
    require(std::none_of(file.begin(), file.end(), isPathCharacter));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Exactly the block's size, so ASan sees any read past its end.
    std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[vendor::kIdCardRecordSize]());
    std::memcpy(block.get(), data, std::min(size, vendor::kIdCardRecordSize));
    const vorn::IdCardRecord record{block.get()};

    vorn::CardFieldList fields;
    const std::string identityNumber = vorn::appendIdentityFields(fields, record);
    require(fields.size() == vorn::kCardFieldCount);
    require(fields[4] == identityNumber);
    for (const EntryWidth& e : kEntryWidths) require(fields[e.entry].size() <= e.width);
    require(vorn::fieldText(record, f::kPhotoPath).size() <= f::kPhotoPath.width);
    checkPhotoName(identityNumber);
    return 0;
}

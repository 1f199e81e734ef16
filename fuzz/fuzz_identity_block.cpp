// Any bytes as an identity data block: the plug-in's field list equals the
// decoding that this target makes from its own layout table, entry by
// entry, and the photo name is a valid Windows file name inside img. Before
// the first input, the plug-in's layout header is checked against that
// table.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/oracles.h"
#include "hardware_vorn/reading/card_records.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The oracle decodes with its own table: first make sure the plug-in's
    // layout is that table.
    oracle::requireRecordLayout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using oracle::require;
    // Exactly the block's size, so ASan sees any read past its end.
    std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[vendor::kIdCardRecordSize]());
    std::memcpy(block.get(), data, std::min(size, vendor::kIdCardRecordSize));

    vorn::CardFieldList fields;
    const std::string identityNumber =
        vorn::appendIdentityFields(fields, vorn::IdCardRecord{block.get()});
    const std::vector<std::string> expected = oracle::identityEntries(block.get());
    require(fields.size() == expected.size(), "13 entries");
    for (std::size_t i = 0; i < expected.size(); ++i) {
        require(fields[i] == expected[i], "each entry as decoded from the layout");
    }
    require(identityNumber == expected[oracle::kIdentityNumberEntry],
            "the returned number is entry 4");
    oracle::requirePhotoName(vorn::photoFileName(identityNumber), identityNumber);
    return 0;
}

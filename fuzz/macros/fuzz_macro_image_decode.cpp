// Arbitrary bytes as device macro memory: decoding must stay in bounds, and
// whatever decodes must pack back to the same records.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "macros/MacroImage.h"

// Decoding comes first, so arbitrary bytes meet the decoder's bounds checks; inputs that fail to
// decode end the run quietly, and only images that decode cleanly go on to the round trip.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const warden::DecodedMacroImage decoded = warden::DecodeMacroImage(std::span(data, size));
    if (decoded.error != warden::MacroImageError::None) return 0;
    std::vector<warden::MacroRecord> records;
    for (const warden::PackedMacroRecord& packed : decoded.records) {
        warden::MacroRecord& record = records.emplace_back();
        for (const warden::PackedMacroEvent& event : packed) {
            // The packed type byte is split back into its low seven bits and its top bit, so
            // packing the rebuilt records can reproduce the same byte.
            record.push_back({static_cast<uint8_t>(event.typeByte & 0x7F),
                              (event.typeByte & 0x80) != 0, event.button, event.delay});
        }
    }
    const auto image = warden::PackMacroImage(records);
    if (!image) std::abort();
    const warden::DecodedMacroImage again = warden::DecodeMacroImage(*image);
    // Decoded records are compared rather than raw bytes, so two images that decode alike count as
    // equal.
    if (again.error != warden::MacroImageError::None || again.records != decoded.records) {
        std::abort();
    }
    return 0;
}

// Arbitrary bytes as a read-back of the mouse's or the pad's settings
// block: decoding never reads past the bytes, and whatever it takes stays
// within what the devices can hold.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "devices/MouseSettingsBlock.h"
#include "devices/PadSettingsBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace warden;
    const std::span<const uint8_t> bytes(data, size);
    for (bool wireless : {false, true}) {
        if (const auto read = mouseblock::DecodeReadBack(bytes, wireless)) {
            if (read->effect >= mouseblock::kBuiltInEffects || read->speed > 4 || read->light > 4 ||
                read->activeStage >= mouseblock::kStageCount) {
                std::abort();
            }
        }
    }
    if (const auto block = padblock::Decode(bytes)) {
        if ((*block)[1] >= padblock::kBuiltInEffects || (*block)[3] > 4) std::abort();
        // Written back, the block is what was read.
        if (padblock::Encode(*block)[3] != bytes[3]) std::abort();
    }
    return 0;
}

#pragma once
// The places of the headset's eight system values ("SystemSetStages") and
// the limits of its equaliser data.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "profiles/EqualiserPresets.h"

namespace warden::headset {

inline constexpr size_t kMagicEnable = 0;
inline constexpr size_t kMagicType = 1;
inline constexpr size_t kEqType = 2;
inline constexpr size_t kCustomEqIndex = 3;
inline constexpr size_t kMicOn = 4;
inline constexpr size_t kMicLevel = 5;
inline constexpr size_t kMonitorOn = 6;
inline constexpr size_t kMonitorLevel = 7;

// Voices of the voice changer: 1..4.
inline constexpr int kVoices = 4;
// The most custom equalisers a profile keeps.
inline constexpr size_t kMaxCustomEqualisers = 20;
// A band's gain as the chip takes it.
inline constexpr int kMinGain = -20;
inline constexpr int kMaxGain = 20;

// Up to ten gains from a profile, each within the chip's range; missing
// bands are 0.
inline EqualiserBands ClampedBands(const std::vector<int>& values) {
    EqualiserBands bands{};
    for (size_t band = 0; band < bands.size() && band < values.size(); ++band)
        bands[band] = std::clamp(values[band], kMinGain, kMaxGain);
    return bands;
}

}  // namespace warden::headset

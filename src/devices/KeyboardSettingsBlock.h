#pragma once
// The keyboard's 25-byte settings block in device memory (at profile number
// x 25; byte 0 of profile 0's block is the active profile number): built
// from the profile's light settings and system words, read back into them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "profiles/ProfileRecords.h"

namespace warden {

inline constexpr size_t kKeyboardBlockSize = 25;
using KeyboardBlock = std::array<uint8_t, kKeyboardBlockSize>;
// Word 1 = Repeat, RepeatDelay; word 2 = Key6Flag, PollingRate; word 3 =
// WFlag, WinFlag (low half first).
using SystemWords = std::array<uint32_t, 3>;

inline constexpr uint8_t kLastSettingLevel = 4;  // Light and Speed run 0-4
inline constexpr int kReportRateChoices = 4;

// The report rate choice the page shows for a stored index: one outside the
// choices shows (and is sent as) the first.
constexpr int ReportRateChoice(int index) {
    return index >= 0 && index < kReportRateChoices ? index : 0;
}

// The block `Send` writes: `value` in byte 0; an effect of 25 or more (a
// custom one, which the device cannot play) as 0; Speed as 4 - Speed. Light
// and the report rate go out as the page shows them (Light above 4 as 4, a
// report rate outside the choices as the first), as on the other kinds.
KeyboardBlock BuildKeyboardBlock(const LightInfoRecord& light, const SystemWords& words,
                                 uint8_t value);

struct KeyboardReadBack {
    LightInfoRecord light;
    SystemWords words;
};

// The settings after reading `block` back. SelectItem is adopted only when
// byte 1 differs from `sentEffect` (what the last Send wrote), so a custom
// effect sent as 0 survives; Light and Speed bytes above 4 count as 4; Fx,
// the logo and the further bytes, Repeat, RepeatDelay and PollingRate keep
// their values.
KeyboardReadBack ReadKeyboardBlock(const KeyboardBlock& block, const LightInfoRecord& light,
                                   const SystemWords& words, std::optional<uint8_t> sentEffect);

}  // namespace warden

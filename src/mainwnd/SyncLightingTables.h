#pragma once
// Synchronised lighting: the effect types and the lighting mode each kind
// uses for them. Brightness levels, step thresholds, breathing curve and
// colour wheel are the lighting primitives' own (devices/LightingTables.h).

#include <array>
#include <optional>

namespace warden::synclight {

enum EffectType : int { kBreathing = 0, kSteady = 1, kFlashing = 2, kColourWheel = 3, kOff = 4 };

struct EffectModeRow {
    int effect;
    int keyboardMode;
    int otherMode;  // mouse, mousepad, headset
};

inline constexpr std::array<EffectModeRow, 5> kEffectModes{{
    {kBreathing, 2, 2},
    {kSteady, 3, 3},
    {kFlashing, 17, 4},
    {kColourWheel, 1, 1},
    {kOff, 24, 8},
}};

inline constexpr int kKeyboardKind = 1;

// The effect type of a kind's lighting mode; nullopt for a mode without one.
constexpr std::optional<int> EffectOfMode(int kind, int mode) {
    for (const EffectModeRow& row : kEffectModes) {
        if ((kind == kKeyboardKind ? row.keyboardMode : row.otherMode) == mode) return row.effect;
    }
    return std::nullopt;
}

// The mode a kind uses for an effect type; nullopt for an unknown type.
constexpr std::optional<int> ModeOfEffect(int kind, int effect) {
    for (const EffectModeRow& row : kEffectModes) {
        if (row.effect == effect) return kind == kKeyboardKind ? row.keyboardMode : row.otherMode;
    }
    return std::nullopt;
}

// Each flash change advances the flash colour by this many wheel steps.
inline constexpr int kFlashColourStep = 14;
// Breathing in seven colours advances the colour by this much per breath.
inline constexpr int kBreathingColourStep = 16;
// A flash lasts the step threshold times this many milliseconds.
inline constexpr int kFlashMsPerThreshold = 200;
inline constexpr int kWheelSize = 192;

}  // namespace warden::synclight

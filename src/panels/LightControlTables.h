#pragma once
// Which lighting controls each effect uses, per device kind. A row lists the
// effects it covers (bit n = effect n) and the parts that are on; the last
// row of a table (no effects) covers every other effect. A kind's table
// either shows and hides its parts (the mouse) or enables and disables them.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace warden::lightcontrol {

enum Part : uint16_t {
    kColourful = 1 << 0,   // "deng_7color_check"
    kColourArea = 1 << 1,  // "deng_color_layout"
    kPalette = 1 << 2,     // "colorpallet_layout"
    kEdits = 1 << 3,       // "deng_rgb_layout"
    kBrightness = 1 << 4,  // "deng_light_layout"
    kSpeed = 1 << 5,       // "deng_speed_layout"
    kDirection = 1 << 6,   // "deng_fx_layout"
    kLogo = 1 << 7,        // "Logolight_combo"
    kCustom = 1 << 8,      // "lightcustom_layout"
    kSameMode = 1 << 9,    // "deng_same_mode", when the panel allows it
};

struct PartName {
    Part part;
    std::string_view control;
};

inline constexpr std::array<PartName, 9> kPartControls{{
    {kColourful, "deng_7color_check"},
    {kColourArea, "deng_color_layout"},
    {kPalette, "colorpallet_layout"},
    {kEdits, "deng_rgb_layout"},
    {kBrightness, "deng_light_layout"},
    {kSpeed, "deng_speed_layout"},
    {kDirection, "deng_fx_layout"},
    {kLogo, "Logolight_combo"},
    {kCustom, "lightcustom_layout"},
}};

struct EffectRule {
    uint32_t effects;  // 0: every effect no other row names
    uint16_t on;
};

struct KindRules {
    bool showsParts;  // true: shown/hidden with enabled; false: enabled only
    uint16_t governed;
    std::span<const EffectRule> rules;
};

constexpr uint32_t Effects(std::initializer_list<int> numbers) {
    uint32_t mask = 0;
    for (int n : numbers) mask |= 1u << n;
    return mask;
}

inline constexpr uint16_t kColour = kColourful | kColourArea | kPalette | kEdits;
inline constexpr uint16_t kMotion = kBrightness | kSpeed;
inline constexpr uint16_t kAllParts = kColour | kMotion | kDirection | kLogo | kCustom | kSameMode;

// Mouse: the logo list follows the effect list except for effect 6.
inline constexpr std::array<EffectRule, 9> kMouseRules{{
    {Effects({0}), kLogo | kMotion | kDirection},
    {Effects({1}), kLogo | kMotion | kSameMode},
    {Effects({2}), kLogo | kColour | kMotion | kSameMode},
    {Effects({3}), kLogo | kColour | kMotion | kDirection | kSameMode},
    {Effects({4}), kLogo | kBrightness | kSameMode},
    {Effects({5}), kLogo | kColourArea | kPalette | kEdits | kBrightness},
    {Effects({6}), 0},
    {Effects({7}), kLogo},
    {0, kLogo | kColour | kMotion | kDirection},
}};

// Keyboard: the colour edits go with the palette; the custom group area only
// for effect 8 (custom colours).
inline constexpr std::array<EffectRule, 11> kKeyboardRules{{
    {Effects({0, 6, 7, 10, 12, 14, 18}), kColour | kMotion | kDirection},
    {Effects({1}), kMotion | kSameMode},
    {Effects({2, 17}), kColour | kMotion | kSameMode},
    {Effects({3}), kColourArea | kPalette | kEdits | kBrightness | kSameMode},
    {Effects({4, 22, 23}), kMotion},
    {Effects({5, 9, 11, 15, 16, 19, 20, 21}), kColour | kMotion},
    {Effects({8}), kColourArea | kPalette | kEdits | kBrightness | kCustom},
    {Effects({13}), kMotion | kDirection},
    {Effects({24}), kSameMode},
    {0, 0},
}};

// Mousepad and headset.
inline constexpr std::array<EffectRule, 6> kPadRules{{
    {Effects({0}), kColour | kMotion | kDirection},
    {Effects({1}), kMotion | kSameMode},
    {Effects({2, 4}), kColour | kMotion | kSameMode},
    {Effects({3}), kColourArea | kPalette | kEdits | kBrightness | kSameMode},
    {Effects({8}), kSameMode},
    {0, 0},
}};

// Kind 5: no direction or same-mode changes.
inline constexpr std::array<EffectRule, 4> kKind5Rules{{
    {Effects({0, 2, 3}), kColour | kMotion},
    {Effects({1}), kColourArea | kPalette | kEdits | kBrightness},
    {Effects({4}), kMotion},
    {0, 0},
}};

// The rules of device `kind`; none (nothing changes) for kind 6 and kinds
// without a lighting panel. The logo list and the custom area belong to
// the mouse and the keyboard only.
constexpr KindRules RulesOfKind(int kind) {
    switch (kind) {
        case 1:
            return {false, kAllParts & ~kLogo, kKeyboardRules};
        case 2:
            return {true, kAllParts & ~kCustom, kMouseRules};
        case 3:
        case 4:
        case 7:
            return {false, kAllParts & ~(kLogo | kCustom), kPadRules};
        case 5:
            return {false, kColour | kMotion, kKind5Rules};
        default:
            return {false, 0, {}};
    }
}

// The parts on for `effect` under `rules`.
constexpr uint16_t PartsOn(const KindRules& rules, int effect) {
    const uint32_t bit = effect >= 0 && effect < 32 ? 1u << effect : 0;
    for (const EffectRule& rule : rules.rules) {
        if (rule.effects == 0 || (rule.effects & bit) != 0) return rule.on;
    }
    return 0;
}

}  // namespace warden::lightcontrol

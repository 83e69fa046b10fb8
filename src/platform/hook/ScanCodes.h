#pragma once
// Linux key codes to the set-1 scan code and extended flag that the hook
// record carries and the macro key table looks up. One table for every
// capture backend: X key codes and Qt's native scan codes are the evdev
// code + 8.

#include <array>
#include <cstdint>
#include <optional>

namespace warden::hook {

struct Set1Key {
    uint8_t scanCode = 0;
    bool extended = false;
    bool operator==(const Set1Key&) const = default;
};

inline constexpr uint32_t kEvdevOffset = 8;  // X key code = evdev code + 8
inline constexpr size_t kEvdevCodes = 128;

namespace detail {

struct EvdevRow {
    uint8_t evdev;
    Set1Key key;
};

// Keys whose evdev code is not their scan code. Pause and Num Lock share
// 0x45 and differ in the flag, as the low-level hook reports them.
inline constexpr std::array<EvdevRow, 31> kMovedKeys{{
    {69, {0x45, true}},    // Num Lock
    {89, {0x73, false}},   // RO
    {92, {0x79, false}},   // Henkan
    {93, {0x70, false}},   // Katakana/Hiragana
    {94, {0x7B, false}},   // Muhenkan
    {96, {0x1C, true}},    // keypad Enter
    {97, {0x1D, true}},    // right Ctrl
    {98, {0x35, true}},    // keypad /
    {99, {0x37, true}},    // Print Screen
    {100, {0x38, true}},   // right Alt
    {102, {0x47, true}},   // Home
    {103, {0x48, true}},   // Up
    {104, {0x49, true}},   // Page Up
    {105, {0x4B, true}},   // Left
    {106, {0x4D, true}},   // Right
    {107, {0x4F, true}},   // End
    {108, {0x50, true}},   // Down
    {109, {0x51, true}},   // Page Down
    {110, {0x52, true}},   // Insert
    {111, {0x53, true}},   // Delete
    {113, {0x20, true}},   // Mute
    {114, {0x2E, true}},   // Volume down
    {115, {0x30, true}},   // Volume up
    {119, {0x45, false}},  // Pause
    {121, {0x7E, false}},  // keypad comma (Brazilian)
    {122, {0x72, false}},  // Hangul
    {123, {0x71, false}},  // Hanja
    {124, {0x7D, false}},  // Yen
    {125, {0x5B, true}},   // left Win
    {126, {0x5C, true}},   // right Win
    {127, {0x5D, true}},   // Menu
}};

// Escape (1) to F12 (88) are their own scan codes, but for 84 (none) and 85
// (Zenkaku/Hankaku, no key of the macro table).
constexpr std::array<std::optional<Set1Key>, kEvdevCodes> MakeEvdevTable() {
    std::array<std::optional<Set1Key>, kEvdevCodes> table{};
    for (uint8_t code = 1; code <= 88; ++code) {
        if (code != 84 && code != 85) table[code] = Set1Key{code, false};
    }
    for (const EvdevRow& row : kMovedKeys) table[row.evdev] = row.key;
    return table;
}

}  // namespace detail

inline constexpr std::array<std::optional<Set1Key>, kEvdevCodes> kEvdevToSet1 =
    detail::MakeEvdevTable();

// The set-1 key of an X key code (Qt's nativeScanCode on X and Wayland), or
// nullopt for a code the table does not know.
constexpr std::optional<Set1Key> Set1KeyOfNativeCode(uint32_t nativeCode) {
    if (nativeCode < kEvdevOffset || nativeCode - kEvdevOffset >= kEvdevCodes) return std::nullopt;
    return kEvdevToSet1[nativeCode - kEvdevOffset];
}

}  // namespace warden::hook

#pragma once
// The key panel's choosers as data. A function's number is also its page in
// "function_switch_tablayout" and the user data of its item in
// "keyset_function_combo". Each chooser lists its items in list order with
// the code each stands for; texts are language keys. The mouse button, DPI,
// media and system choosers are the key name tables' rows, in their order.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "devices/KeyNameTable.h"
#include "macros/MacroList.h"
#include "macros/ShootPatterns.h"

namespace warden::keyset {

enum Function : int {
    kFactory = 0,
    kMouseButton = 1,
    kMovement = 2,
    kWheel = 3,
    kDpi = 4,
    kFire = 5,
    kKeyboardKey = 6,
    kMedia = 7,
    kSystem = 8,
    kMacro = 9,
    kShootKey = 10,
    kCombination = 11,
};
inline constexpr int kFunctionCount = 12;
// A code of a kind the panel has no page for.
inline constexpr int kNoPage = -1;
// No item of a chooser, no modifier box.
inline constexpr int kNone = -1;

// Function kinds (byte 1 of a code).
inline constexpr uint8_t kKindDisabled = 0x00;
inline constexpr uint8_t kKindMouseButton = 0x10;
inline constexpr uint8_t kKindMovement = 0x11;
inline constexpr uint8_t kKindWheel = 0x12;
inline constexpr uint8_t kKindDpi = 0x13;
inline constexpr uint8_t kKindFire = 0x14;
inline constexpr uint8_t kKindKeyboardKey = keynames::kKindOrdinaryKey;
inline constexpr uint8_t kKindMedia = 0x30;
inline constexpr uint8_t kKindSystem = 0x40;
inline constexpr uint8_t kKindMacroPlayMode = kAssignMacroPlayMode;
inline constexpr uint8_t kKindMacroRepeat = kAssignMacroRepeat;
inline constexpr uint8_t kKindShootKey = 0x72;
// Shown on the combination page with no item chosen.
inline constexpr uint8_t kKindCombinationOther = 0xB0;

inline constexpr std::array<std::string_view, kFunctionCount> kFunctionNames{{
    "keyset_fn_default",
    "keyset_fn_mouse",
    "keyset_fn_movement",
    "keyset_fn_wheel",
    "keyset_fn_dpi",
    "keyset_fn_fire",
    "keyset_fn_keyboard",
    "keyset_fn_media",
    "keyset_fn_system",
    "keyset_fn_macro",
    "keyset_fn_shoot",
    "keyset_fn_combination",
}};

// Item i of the mouse button, DPI, media and system choosers: kind, then
// bytes 2 and 3 of the row.
inline constexpr const auto& kMouseButtonItems = keynames::kMouseButtonNames;
inline constexpr const auto& kDpiItems = keynames::kDpiNames;
inline constexpr const auto& kMediaItems = keynames::kMediaNames;
inline constexpr const auto& kSystemItems = keynames::kSystemNames;

// Key combinations: left Ctrl with the key of this HID usage.
struct CombinationItem {
    uint8_t usage;
    std::string_view nameId;
};
inline constexpr uint8_t kCombinationModifier = 0x01;
inline constexpr std::array<CombinationItem, 11> kCombinationItems{{
    {0x12, "keyset_combo_open"},
    {0x11, "keyset_combo_new"},
    {0x1D, "keyset_combo_undo"},
    {0x16, "keyset_combo_save"},
    {0x06, "keyset_combo_copy"},
    {0x1B, "keyset_combo_cut"},
    {0x19, "keyset_combo_paste"},
    {0x09, "keyset_combo_find"},
    {0x04, "keyset_combo_select_all"},
    {0x2D, "keyset_combo_zoom_out"},
    {0x2E, "keyset_combo_zoom_in"},
}};

// Macro play modes 0-3 as the firmware defines them; mode 4 plays the macro
// a counted number of times (kind 0x71).
inline constexpr std::array<std::string_view, 5> kPlayModeNames{{
    "keyset_play_once",
    "keyset_play_while_held",
    "keyset_play_until_pressed",
    "keyset_play_toggle",
    "keyset_play_count",
}};
inline constexpr int kRepeatPlayMode = 4;

inline constexpr std::array<std::string_view, 2> kMovementDirectionNames{
    {"mouse_key_left_Swing", "mouse_key_right_Swing"}};
inline constexpr std::array<std::string_view, 2> kWheelDirectionNames{
    {"mouse_key_up_Swing", "mouse_key_down_Swing"}};
inline constexpr std::array<std::string_view, kGunCount> kGunNames{
    {"gun_1_txt", "gun_2_txt", "gun_3_txt", "gun_4_txt"}};

// Check box n (1-4) stands for modifier bit 1 << (n - 1); box 0 for none.
inline constexpr int kModifierBoxes = 5;

// Highest values of the edit boxes; typed values are clamped to them.
inline constexpr int kMaxNibble = 15;  // delays and speeds
inline constexpr int kMaxSwingCount = 127;
inline constexpr int kMaxByte = 255;  // fire interval and count, repeat count

}  // namespace warden::keyset

/*
 * Holds a constant table of keyboard keys, one MacroKeyRow per key, in a std::array sized by
 * kMacroKeyCount. A row's index is the shared identifier for a key: rows below kMacroModifierRows
 * are the modifiers and the rest are ordinary keys. Three lookups map what an input source reports
 * to a row: the scan code with its extended flag from the hook, a modifier bit, or a HID usage.
 * Rows must stay in this order, because other code stores row indexes.
 */
#pragma once
// The keyboard keys that macro recording knows, in the order the key-function
// table and the keyboard's key name table share: rows 0-7 are the modifiers in
// bit order, rows 8-112 ordinary keys pairing the set-1 scan code with the USB
// HID usage. One table, used by the macro model, the recorder, the key panel
// and the keyboard's key names.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace warden {

// Describes one key of the table; every field is fixed at compile time.
struct MacroKeyRow {
    // A set-1 scan code alone does not pick a row. 0x1D is LCtrl without the extended flag and
    // RCtrl with it, and 0x47 is Num 7 or Home depending on the flag.
    uint8_t scanCode;
    // The flag must match exactly in scan-code lookups. 0x45 is Pause when clear and Num Lock when
    // set.
    bool extended;            // the hook's extended-key flag
    // This value is not unique across rows. 0x0D appears on both Enter and Num Enter, and 0x15 on
    // two of the last rows, so it cannot select a row.
    uint16_t virtualKey;      // Windows virtual-key code, kept for the record
    // Row i of the modifier rows carries bit 1 << i. For example, row 4 (RCtrl) is 0x10 and row 7
    // is 0x80, so each bit of a modifier byte maps straight to a row.
    uint8_t modifierBit;      // 0x01..0x80 for rows 0-7, else 0
    // The zero on modifier rows is why usage lookups begin at row 8; otherwise usage 0 would match
    // LCtrl. The usages are not in ascending order (App's 0x65 comes before 0x64), so a usage is
    // not an index.
    uint8_t usage;            // HID keyboard usage, 0 for modifiers
    // This is a lookup key into the language data, not display text. Several keys contain spaces
    // or punctuation, so do not treat it as an identifier.
    std::string_view nameId;  // language key of the key's name
};

// A std::array with fewer initializers than this count zero-fills the remaining rows, so adding or
// removing a row must change this count too.
inline constexpr size_t kMacroKeyCount = 113;
// There are eight modifier rows, one per bit of a modifier byte; ordinary keys start at this
// index.
inline constexpr size_t kMacroModifierRows = 8;

// clang-format off
inline constexpr std::array<MacroKeyRow, kMacroKeyCount> MacroKeyTable = {{
    {0x1D, false, 0xA2, 0x01, 0x00, "keyboard_key_LCtrl"},
    {0x2A, false, 0xA0, 0x02, 0x00, "keyboard_key_LShift"},
    {0x38, false, 0xA4, 0x04, 0x00, "keyboard_key_LAlt"},
    {0x5B, true,  0x5B, 0x08, 0x00, "keyboard_key_LWin"},
    {0x1D, true,  0xA3, 0x10, 0x00, "keyboard_key_RCtrl"},
    {0x36, false, 0xA1, 0x20, 0x00, "keyboard_key_RShift"},
    {0x38, true,  0xA5, 0x40, 0x00, "keyboard_key_RAlt"},
    {0x5C, true,  0x5C, 0x80, 0x00, "keyboard_key_RWin"},
    {0x1E, false, 0x41, 0, 0x04, "keyboard_key_A"},
    {0x30, false, 0x42, 0, 0x05, "keyboard_key_B"},
    {0x2E, false, 0x43, 0, 0x06, "keyboard_key_C"},
    {0x20, false, 0x44, 0, 0x07, "keyboard_key_D"},
    {0x12, false, 0x45, 0, 0x08, "keyboard_key_E"},
    {0x21, false, 0x46, 0, 0x09, "keyboard_key_F"},
    {0x22, false, 0x47, 0, 0x0A, "keyboard_key_G"},
    {0x23, false, 0x48, 0, 0x0B, "keyboard_key_H"},
    {0x17, false, 0x49, 0, 0x0C, "keyboard_key_I"},
    {0x24, false, 0x4A, 0, 0x0D, "keyboard_key_J"},
    {0x25, false, 0x4B, 0, 0x0E, "keyboard_key_K"},
    {0x26, false, 0x4C, 0, 0x0F, "keyboard_key_L"},
    {0x32, false, 0x4D, 0, 0x10, "keyboard_key_M"},
    {0x31, false, 0x4E, 0, 0x11, "keyboard_key_N"},
    {0x18, false, 0x4F, 0, 0x12, "keyboard_key_O"},
    {0x19, false, 0x50, 0, 0x13, "keyboard_key_P"},
    {0x10, false, 0x51, 0, 0x14, "keyboard_key_Q"},
    {0x13, false, 0x52, 0, 0x15, "keyboard_key_R"},
    {0x1F, false, 0x53, 0, 0x16, "keyboard_key_S"},
    {0x14, false, 0x54, 0, 0x17, "keyboard_key_T"},
    {0x16, false, 0x55, 0, 0x18, "keyboard_key_U"},
    {0x2F, false, 0x56, 0, 0x19, "keyboard_key_V"},
    {0x11, false, 0x57, 0, 0x1A, "keyboard_key_W"},
    {0x2D, false, 0x58, 0, 0x1B, "keyboard_key_X"},
    {0x15, false, 0x59, 0, 0x1C, "keyboard_key_Y"},
    {0x2C, false, 0x5A, 0, 0x1D, "keyboard_key_Z"},
    {0x02, false, 0x31, 0, 0x1E, "keyboard_key_1"},
    {0x03, false, 0x32, 0, 0x1F, "keyboard_key_2"},
    {0x04, false, 0x33, 0, 0x20, "keyboard_key_3"},
    {0x05, false, 0x34, 0, 0x21, "keyboard_key_4"},
    {0x06, false, 0x35, 0, 0x22, "keyboard_key_5"},
    {0x07, false, 0x36, 0, 0x23, "keyboard_key_6"},
    {0x08, false, 0x37, 0, 0x24, "keyboard_key_7"},
    {0x09, false, 0x38, 0, 0x25, "keyboard_key_8"},
    {0x0A, false, 0x39, 0, 0x26, "keyboard_key_9"},
    {0x0B, false, 0x30, 0, 0x27, "keyboard_key_0"},
    {0x1C, false, 0x0D, 0, 0x28, "keyboard_key_Enter"},
    {0x01, false, 0x1B, 0, 0x29, "keyboard_key_Esc"},
    {0x0E, false, 0x08, 0, 0x2A, "keyboard_key_BackSpace"},
    {0x0F, false, 0x09, 0, 0x2B, "keyboard_key_Tab"},
    {0x39, false, 0x20, 0, 0x2C, "keyboard_key_Space"},
    {0x0C, false, 0xBD, 0, 0x2D, "keyboard_key_-"},
    {0x0D, false, 0xBB, 0, 0x2E, "keyboard_key_="},
    {0x1A, false, 0xDB, 0, 0x2F, "keyboard_key_["},
    {0x1B, false, 0xDD, 0, 0x30, "keyboard_key_]"},
    {0x2B, false, 0xDC, 0, 0x31, "keyboard_key_xiegang"},
    {0x27, false, 0xBA, 0, 0x33, "keyboard_key_;"},
    {0x28, false, 0xDE, 0, 0x34, "keyboard_key_'"},
    {0x29, false, 0xC0, 0, 0x35, "keyboard_key_`"},
    {0x33, false, 0xBC, 0, 0x36, "keyboard_key_<"},
    {0x34, false, 0xBE, 0, 0x37, "keyboard_key_."},
    {0x35, false, 0xBF, 0, 0x38, "keyboard_key_/"},
    {0x3A, false, 0x14, 0, 0x39, "keyboard_key_Caplk"},
    {0x3B, false, 0x70, 0, 0x3A, "keyboard_key_F1"},
    {0x3C, false, 0x71, 0, 0x3B, "keyboard_key_F2"},
    {0x3D, false, 0x72, 0, 0x3C, "keyboard_key_F3"},
    {0x3E, false, 0x73, 0, 0x3D, "keyboard_key_F4"},
    {0x3F, false, 0x74, 0, 0x3E, "keyboard_key_F5"},
    {0x40, false, 0x75, 0, 0x3F, "keyboard_key_F6"},
    {0x41, false, 0x76, 0, 0x40, "keyboard_key_F7"},
    {0x42, false, 0x77, 0, 0x41, "keyboard_key_F8"},
    {0x43, false, 0x78, 0, 0x42, "keyboard_key_F9"},
    {0x44, false, 0x79, 0, 0x43, "keyboard_key_F10"},
    {0x57, false, 0x7A, 0, 0x44, "keyboard_key_F11"},
    {0x58, false, 0x7B, 0, 0x45, "keyboard_key_F12"},
    {0x37, true,  0x2C, 0, 0x46, "keyboard_key_Print Scr"},
    {0x46, false, 0x91, 0, 0x47, "keyboard_key_Scroll Lock"},
    {0x45, false, 0x13, 0, 0x48, "keyboard_key_Pause"},
    {0x52, true,  0x2D, 0, 0x49, "keyboard_key_Insert"},
    {0x47, true,  0x24, 0, 0x4A, "keyboard_key_Home"},
    {0x49, true,  0x21, 0, 0x4B, "keyboard_key_Page Up"},
    {0x53, true,  0x2E, 0, 0x4C, "keyboard_key_Delete"},
    {0x4F, true,  0x23, 0, 0x4D, "keyboard_key_End"},
    {0x51, true,  0x22, 0, 0x4E, "keyboard_key_Page Down"},
    {0x4D, true,  0x27, 0, 0x4F, "keyboard_key_Right"},
    {0x4B, true,  0x25, 0, 0x50, "keyboard_key_Left"},
    {0x50, true,  0x28, 0, 0x51, "keyboard_key_Down"},
    {0x48, true,  0x26, 0, 0x52, "keyboard_key_Up"},
    {0x45, true,  0x90, 0, 0x53, "keyboard_key_Num Lock"},
    {0x35, true,  0x6F, 0, 0x54, "keyboard_key_Num /"},
    {0x37, false, 0x6A, 0, 0x55, "keyboard_key_Num *"},
    {0x4A, false, 0x6D, 0, 0x56, "keyboard_key_Num -"},
    {0x4E, false, 0x6B, 0, 0x57, "keyboard_key_Num +"},
    {0x1C, true,  0x0D, 0, 0x58, "keyboard_key_Num Enter"},
    {0x4F, false, 0x61, 0, 0x59, "keyboard_key_Num 1"},
    {0x50, false, 0x62, 0, 0x5A, "keyboard_key_Num 2"},
    {0x51, false, 0x63, 0, 0x5B, "keyboard_key_Num 3"},
    {0x4B, false, 0x64, 0, 0x5C, "keyboard_key_Num 4"},
    {0x4C, false, 0x65, 0, 0x5D, "keyboard_key_Num 5"},
    {0x4D, false, 0x66, 0, 0x5E, "keyboard_key_Num 6"},
    {0x47, false, 0x67, 0, 0x5F, "keyboard_key_Num 7"},
    {0x48, false, 0x68, 0, 0x60, "keyboard_key_Num 8"},
    {0x49, false, 0x69, 0, 0x61, "keyboard_key_Num 9"},
    {0x52, false, 0x60, 0, 0x62, "keyboard_key_Num 0"},
    {0x53, false, 0x6E, 0, 0x63, "keyboard_key_Decimal"},
    {0x5D, true,  0x5D, 0, 0x65, "keyboard_key_App"},
    {0x56, false, 0xE2, 0, 0x64, "keyboard_key_K45"},
    {0x73, false, 0xC1, 0, 0x87, "keyboard_key_K56"},
    {0x7D, false, 0xDC, 0, 0x89, "keyboard_key_K14"},
    {0x7E, false, 0xC2, 0, 0x85, "keyboard_key_K107"},
    {0x7B, false, 0x1D, 0, 0x8B, "keyboard_key_K131"},
    {0x79, false, 0x1C, 0, 0x8A, "keyboard_key_K132"},
    {0x70, false, 0x15, 0, 0x88, "keyboard_key_K133"},
    {0x71, false, 0x19, 0, 0x91, "keyboard_key_K150"},
    {0x72, false, 0x15, 0, 0x90, "keyboard_key_K151"},
}};
// clang-format on

/// Row index of the key the input hook reports, or nullopt for a key the
/// table does not know (recording drops it).
std::optional<size_t> FindMacroKeyByScanCode(uint8_t scanCode, bool extended);

/// Row index of the modifier with this bit (rows 0-7), or nullopt.
std::optional<size_t> FindMacroModifier(uint8_t modifierBit);

/// First row from row 8 on whose HID usage equals `usage`, or nullopt.
std::optional<size_t> FindMacroKeyByUsage(uint8_t usage);

}  // namespace warden

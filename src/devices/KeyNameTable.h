#pragma once
// The names the keyboard page shows for key functions: the 141-row key name
// table (rows 0-112 are the macro key table's keys as ordinary keys) and the
// tables of mouse, DPI, special, edit, media and system functions. Names
// are language keys.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "macros/MacroKeyTable.h"
#include "profiles/KeyCodeTables.h"

namespace warden::keynames {

struct NamedCode {
    KeyCode code;
    std::string_view name;
};

// A name matched on one or two code bytes.
struct NamedBytes {
    uint8_t byte2;
    uint8_t byte3;
    std::string_view name;
};

inline constexpr uint8_t kKindOrdinaryKey = 0x20;
inline constexpr size_t kKeyNameRows = 141;

// clang-format off
inline constexpr std::array<NamedCode, kKeyNameRows - kMacroKeyCount> kExtraKeyNames{{
    {{0x30, 0x92, 0x01}, "keyboard_key_Launch App2"},
    {{0x30, 0x23, 0x02}, "keyboard_key_Browaer Home"},
    {{0x30, 0xCD, 0x00}, "keyboard_key_Media Play Pause"},
    {{0x30, 0x21, 0x02}, "keyboard_key_Browser Search"},
    {{0x30, 0x8A, 0x01}, "keyboard_key_Launch Mail"},
    {{0x30, 0xE9, 0x00}, "keyboard_key_Volume Up"},
    {{0x30, 0xE2, 0x00}, "keyboard_key_Volume Mute"},
    {{0x30, 0xB7, 0x00}, "keyboard_key_Media Stop"},
    {{0x30, 0xEA, 0x00}, "keyboard_key_Volume Down"},
    {{0x30, 0x2A, 0x02}, "keyboard_key_Browser Favorites"},
    {{0x30, 0x25, 0x02}, "keyboard_key_Browser ForWard"},
    {{0x30, 0x24, 0x02}, "keyboard_key_Browser Back"},
    {{0x30, 0xB6, 0x00}, "keyboard_key_Media Prev Track"},
    {{0x30, 0xB5, 0x00}, "keyboard_key_Media Next Track"},
    {{0x30, 0x94, 0x01}, "keyboard_key_Computer"},
    {{0x30, 0x27, 0x02}, "keyboard_key_Browser Refresh"},
    {{0x30, 0x26, 0x02}, "wed_stop"},
    {{0x30, 0x83, 0x01}, "keyboard_key_Launch Media Select"},
    {{0x40, 0x01, 0x00}, "keyboard_key_Power"},
    {{0x40, 0x02, 0x00}, "keyboard_key_Sleep"},
    {{0x40, 0x04, 0x00}, "keyboard_key_Wakeup"},
    {{0xD0, 0xA2, 0x01}, "keyboard_key_M1"},
    {{0xD0, 0xA2, 0x02}, "keyboard_key_M2"},
    {{0xD0, 0xA2, 0x03}, "keyboard_key_M3"},
    {{0xD0, 0xA2, 0x04}, "keyboard_key_M4"},
    {{0xD0, 0xA2, 0x05}, "keyboard_key_M5"},
    {{0xA0, 0x01, 0x00}, "keyboard_key_FN"},
    {{0xA0, 0x1B, 0x00}, "keyboard_key_GM"},
}};
// clang-format on

// Rows 0-112: the macro keys as ordinary keys (modifier bits, usage).
inline constexpr std::array<NamedCode, kKeyNameRows> kKeyNameTable = [] {
    std::array<NamedCode, kKeyNameRows> table{};
    for (size_t i = 0; i < kMacroKeyCount; ++i) {
        const MacroKeyRow& row = MacroKeyTable[i];
        table[i] = {{kKindOrdinaryKey, row.modifierBit, row.usage}, row.nameId};
    }
    for (size_t i = 0; i < kExtraKeyNames.size(); ++i)
        table[kMacroKeyCount + i] = kExtraKeyNames[i];
    return table;
}();
static_assert(kKeyNameTable[0].code == KeyCode{0x20, 0x01, 0x00});
static_assert(kKeyNameTable[113].name == "keyboard_key_Launch App2");
static_assert(kKeyNameTable[140].code == KeyCode{0xA0, 0x1B, 0x00});

// Mouse buttons, matched on byte 2.
inline constexpr std::array<NamedBytes, 5> kMouseButtonNames{{
    {0x01, 0, "mouse_key_left"},
    {0x04, 0, "mouse_key_middle"},
    {0x02, 0, "mouse_key_right"},
    {0x10, 0, "mouse_key_forward"},
    {0x08, 0, "mouse_key_back"},
}};

// DPI functions, matched on byte 2.
inline constexpr std::array<NamedBytes, 3> kDpiNames{{
    {0x01, 0, "mouse_key_DPI_add"},
    {0x02, 0, "mouse_key_DPI_sub"},
    {0x03, 0, "mouse_key_DPI_loop"},
}};

inline constexpr std::array<NamedCode, 15> kSpecialFunctionNames{{
    {{0x10, 0x01, 0x00}, "mouse_key_left"},
    {{0x10, 0x02, 0x00}, "mouse_key_middle"},
    {{0x10, 0x04, 0x00}, "mouse_key_right"},
    {{0x10, 0x10, 0x00}, "mouse_key_forward"},
    {{0x10, 0x08, 0x00}, "mouse_key_back"},
    {{0x14, 0x50, 0x02}, "mouse_key_fire_key"},
    {{0x20, 0x00, 0x00}, "mouse_key_shortcut_key"},
    {{0x20, 0x80, 0x00}, "win_key_text"},
    {{0xA0, 0x02, 0x00}, "mouse_key_smart_key"},
    {{0xA0, 0x00, 0x00}, "close_text"},
    {{0x13, 0x03, 0x00}, "mouse_key_DPI_loop"},
    {{0x13, 0x01, 0x00}, "mouse_key_DPI_add"},
    {{0x13, 0x02, 0x00}, "mouse_key_DPI_sub"},
    {{0x16, 0x00, 0x00}, "mouse_key_DPI_shift"},
    {{0x23, 0x00, 0x00}, "show_window"},
}};

// Edit commands (kind 0x22), matched on bytes 2 and 3.
inline constexpr std::array<NamedBytes, 9> kEditCommandNames{{
    {0x00, 0x00, "custem_cut"},
    {0x00, 0x01, "custem_copy"},
    {0x00, 0x02, "custem_paste"},
    {0x00, 0x03, "custem_undo"},
    {0x00, 0x04, "custem_select_all"},
    {0x00, 0x05, "custem_find"},
    {0x00, 0x06, "custem_new"},
    {0x00, 0x07, "custem_save"},
    {0x00, 0x08, "custem_open"},
}};

// Media functions (kind 0x30): the consumer usage, low byte first.
inline constexpr std::array<NamedBytes, 18> kMediaNames{{
    {0x83, 0x01, "media_text"},
    {0xCD, 0x00, "media_play"},
    {0xB7, 0x00, "media_stop"},
    {0xB6, 0x00, "media_prev"},
    {0xB5, 0x00, "media_next"},
    {0xEA, 0x00, "media_vol_sub"},
    {0xE9, 0x00, "media_vol_add"},
    {0xE2, 0x00, "media_mute"},
    {0x23, 0x02, "web_text"},
    {0x27, 0x02, "web_refresh"},
    {0x26, 0x02, "wed_stop"},
    {0x24, 0x02, "wed_back"},
    {0x25, 0x02, "wed_forward"},
    {0x2A, 0x02, "wed_favorite"},
    {0x21, 0x02, "web_search"},
    {0x94, 0x01, "media_mypc"},
    {0x92, 0x01, "media_calc"},
    {0x8A, 0x01, "media_mail"},
}};

// System functions (kind 0x40), matched on bytes 2 and 3.
inline constexpr std::array<NamedBytes, 3> kSystemNames{{
    {0x01, 0x00, "system_power"},
    {0x02, 0x00, "system_sleep"},
    {0x04, 0x00, "system_wake_up"},
}};

}  // namespace warden::keynames

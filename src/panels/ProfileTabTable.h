#pragma once
// The function tabs of the profile strip, numbered 1 to 8, which of them
// each device kind hides or shows (tabs a row does not name keep the
// visibility the layout gives them) and the kinds' own tab texts.

#include <array>
#include <string_view>

namespace warden {

inline constexpr std::array<std::string_view, 8> kProfileTabNames{
    "deng_Op_tab",   "key_Op_tab",        "macro_Op_tab", "system_Op_tab",
    "cursor_Op_tab", "6533_voice_Op_tab", "magic_Op_tab", "Virtual7.1_Op_tab"};

struct ProfileTabRow {
    int deviceKind;
    std::array<int, 4> hidden;  // tab numbers, 0 = none
    std::array<int, 3> shown;
};

inline constexpr std::array<ProfileTabRow, 5> kProfileTabRows{{
    {1, {5, 0, 0, 0}, {0, 0, 0}},
    {3, {5, 3, 4, 2}, {0, 0, 0}},
    {5, {5, 3, 4, 2}, {0, 0, 0}},
    {4, {5, 3, 2, 0}, {0, 0, 0}},
    {7, {5, 3, 4, 2}, {6, 7, 8}},
}};

// Tabs whose text depends on the kind: a mouse has buttons, not keys, and
// its system page is the DPI page. The texts are language keys.
struct ProfileTabLabel {
    int deviceKind;
    int tab;
    std::string_view textKey;
};

inline constexpr std::array<ProfileTabLabel, 4> kProfileTabLabels{{
    {2, 2, "tab_buttons"},
    {2, 4, "tab_performance"},
    {6, 2, "tab_buttons"},
    {6, 4, "tab_performance"},
}};

}  // namespace warden

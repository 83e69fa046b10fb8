#pragma once
// What the input hook hands the window: the registered message names and
// the keyboard event record behind lParam.
// Shared by the capture backends (global capture, the window's own keys)
// and the window that routes the messages.

#include <cstdint>
#include <string_view>

namespace warden::hook {

// Registered message names (equal names give equal numbers in one run).
inline constexpr std::string_view kSingleKeyMessage = "WM_HOOK_KEY_SINGLEKEY_MSG";
inline constexpr std::string_view kHitKeyMessage = "WM_HOOK_KEY_HITKEY_MSG";
inline constexpr std::string_view kKeyboardMacroMessage = "WM_HOOK_KEY_KBMACRO_MSG";
inline constexpr std::string_view kKeyboardMacroPreviousMessage = "WM_HOOK_KEY_KBMACROPREVIOUS_MSG";
inline constexpr std::string_view kKeyboardMacroLaterMessage = "WM_HOOK_KEY_KBMACROLATER_MSG";
inline constexpr std::string_view kKeyboardMacroSingleMessage = "WM_HOOK_KEY_KBMACROSINGLE_MSG";
inline constexpr std::string_view kMouseMacroMessage = "WM_HOOK_KEY_MSMACRO_MSG";
inline constexpr std::string_view kMouseMacroPreviousMessage = "WM_HOOK_KEY_MSMACROPREVIOUS_MSG";
inline constexpr std::string_view kMouseMacroLaterMessage = "WM_HOOK_KEY_MSMACROLATER_MSG";
inline constexpr std::string_view kMouseMacroSingleMessage = "WM_HOOK_KEY_MSMACROSINGLE_MSG";

// A keyboard message's wParam: the window message of the event.
inline constexpr uintptr_t kKeyDown = 0x0100;
inline constexpr uintptr_t kKeyUp = 0x0101;
inline constexpr uintptr_t kSysKeyDown = 0x0104;
inline constexpr uintptr_t kSysKeyUp = 0x0105;

inline constexpr bool IsKeyPress(uintptr_t wParam) {
    return wParam == kKeyDown || wParam == kSysKeyDown;
}

// A keyboard message's lParam points to this record, readable while the
// receiver handles the message (it keeps no pointer): each field 32 bits,
// in the low-level keyboard hook's order.
struct KeyboardRecord {
    uint32_t virtualKey = 0;
    uint32_t scanCode = 0;  // set-1 scan code
    uint32_t flags = 0;     // kRecordExtended
    uint32_t time = 0;      // milliseconds of the process clock
    uint32_t extraInfo = 0;
};
static_assert(sizeof(KeyboardRecord) == 20);

inline constexpr uint32_t kRecordExtended = 0x01;

}  // namespace warden::hook

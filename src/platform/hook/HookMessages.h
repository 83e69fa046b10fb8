#pragma once
// What the input hook hands the window: the registered message names and
// the keyboard event record behind lParam.
// Shared by the capture backends (global capture, the window's own keys)
// and the window that routes the messages.

#include <array>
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
inline constexpr std::string_view kMouseSingleKeyMessage = "WM_HOOK_MOU_SINGLEKEY_MSG";
inline constexpr std::string_view kMouseHitKeyMessage = "WM_HOOK_MOU_HITKEY_MSG";
inline constexpr std::string_view kMouseKeyboardMacroMessage = "WM_HOOK_MOU_KBMACRO_MSG";
inline constexpr std::string_view kMouseMouseMacroMessage = "WM_HOOK_MOU_MSMACRO_MSG";

// Every name the hook owns, registered together at start-up; the last five
// are sent by nobody but keep their numbers taken as the other tools expect.
inline constexpr std::array<std::string_view, 19> kAllHookMessages{
    kSingleKeyMessage,
    kHitKeyMessage,
    kKeyboardMacroMessage,
    kKeyboardMacroPreviousMessage,
    kKeyboardMacroLaterMessage,
    kKeyboardMacroSingleMessage,
    kMouseMacroMessage,
    kMouseMacroPreviousMessage,
    kMouseMacroLaterMessage,
    kMouseMacroSingleMessage,
    kMouseSingleKeyMessage,
    kMouseHitKeyMessage,
    kMouseKeyboardMacroMessage,
    kMouseMouseMacroMessage,
    "UWM_MOUSELBUTTONDOWN_USER_MSG",
    "UWM_MOUSELBUTTONUP_USER_MSG",
    "UWM_MOUSERBUTTONDOWN_USER_MSG",
    "UWM_MOUSERBUTTONUP_USER_MSG",
    "UWM_MOUSEMOVE_USER_MSG",
};

// Who consumes the captured events.
inline constexpr uint32_t HOOK_MODE_SINGLEKEY = 1;
inline constexpr uint32_t HOOK_MODE_HITKEY = 2;
inline constexpr uint32_t HOOK_MODE_MACRO = 4;
inline constexpr uint32_t HOOK_MODE_MACRO_PREVIOUS = 8;
inline constexpr uint32_t HOOK_MODE_MACRO_LATER = 16;
inline constexpr uint32_t HOOK_MODE_MACRO_SINGLE = 32;
inline constexpr uint32_t HOOK_MODE_MOU_SINGLEKEY = 256;
inline constexpr uint32_t HOOK_MODE_MOU_HITKEY = 512;
inline constexpr uint32_t HOOK_MODE_MOU_KBMACRO = 1024;

// The message that carries a key event in `mode`; empty for a mode that
// sends none (its keys are still held back).
constexpr std::string_view KeyboardMessageOfMode(uint32_t mode) {
    switch (mode) {
        case HOOK_MODE_SINGLEKEY:
            return kSingleKeyMessage;
        case HOOK_MODE_HITKEY:
            return kHitKeyMessage;
        case HOOK_MODE_MACRO:
            return kKeyboardMacroMessage;
        case HOOK_MODE_MACRO_PREVIOUS:
            return kKeyboardMacroPreviousMessage;
        case HOOK_MODE_MACRO_LATER:
            return kKeyboardMacroLaterMessage;
        case HOOK_MODE_MACRO_SINGLE:
            return kKeyboardMacroSingleMessage;
        case HOOK_MODE_MOU_SINGLEKEY:
            return kMouseSingleKeyMessage;
        case HOOK_MODE_MOU_HITKEY:
            return kMouseHitKeyMessage;
        case HOOK_MODE_MOU_KBMACRO:
            return kMouseKeyboardMacroMessage;
        default:
            return {};
    }
}

// The message that carries a button event in `mode`; only the four
// recording modes capture buttons.
constexpr std::string_view MouseMessageOfMode(uint32_t mode) {
    switch (mode) {
        case HOOK_MODE_MACRO:
            return kMouseMacroMessage;
        case HOOK_MODE_MACRO_PREVIOUS:
            return kMouseMacroPreviousMessage;
        case HOOK_MODE_MACRO_LATER:
            return kMouseMacroLaterMessage;
        case HOOK_MODE_MACRO_SINGLE:
            return kMouseMacroSingleMessage;
        default:
            return {};
    }
}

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

// A button message's wParam.
inline constexpr uintptr_t kLeftDown = 513;
inline constexpr uintptr_t kLeftUp = 514;
inline constexpr uintptr_t kRightDown = 516;
inline constexpr uintptr_t kRightUp = 517;
inline constexpr uintptr_t kMiddleDown = 519;
inline constexpr uintptr_t kMiddleUp = 520;
inline constexpr uintptr_t kXDown = 523;
inline constexpr uintptr_t kXUp = 524;

// A button message's lParam points to this record, laid out like the
// extended mouse hook record; readable while the receiver handles it.
struct MouseRecord {
    int32_t x = 0;  // screen pixels
    int32_t y = 0;
    uintptr_t window = 0;
    uint32_t hitTest = 0;
    uintptr_t extraInfo = 0;
    uint32_t mouseData = 0;  // high word: X button 1 (back) or 2 (forward)
};

}  // namespace warden::hook

#pragma once
// Window message numbers. They are Win32's, so that the program's own
// messages (1025, 1145, 3090, ...) and the system ones keep their values and
// meaning.

#include <cstdint>

#include "platform/MessageParams.h"

namespace warden {

inline constexpr uint32_t WM_CREATE = 0x0001;
inline constexpr uint32_t WM_DESTROY = 0x0002;
inline constexpr uint32_t WM_MOVE = 0x0003;
inline constexpr uint32_t WM_SIZE = 0x0005;
inline constexpr uint32_t WM_ACTIVATE = 0x0006;
inline constexpr uint32_t WM_SETFOCUS = 0x0007;
inline constexpr uint32_t WM_KILLFOCUS = 0x0008;
inline constexpr uint32_t WM_PAINT = 0x000F;
inline constexpr uint32_t WM_CLOSE = 0x0010;
inline constexpr uint32_t WM_QUIT = 0x0012;
inline constexpr uint32_t WM_SHOWWINDOW = 0x0018;
inline constexpr uint32_t WM_GETMINMAXINFO = 0x0024;
inline constexpr uint32_t WM_CONTEXTMENU = 0x007B;
inline constexpr uint32_t WM_DISPLAYCHANGE = 0x007E;
inline constexpr uint32_t WM_NCDESTROY = 0x0082;
inline constexpr uint32_t WM_KEYDOWN = 0x0100;
inline constexpr uint32_t WM_KEYUP = 0x0101;
inline constexpr uint32_t WM_CHAR = 0x0102;
inline constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
inline constexpr uint32_t WM_SYSKEYUP = 0x0105;
inline constexpr uint32_t WM_SYSCOMMAND = 0x0112;
inline constexpr uint32_t WM_TIMER = 0x0113;
inline constexpr uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
inline constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
inline constexpr uint32_t WM_POWERBROADCAST = 0x0218;
inline constexpr uint32_t WM_MOUSEHOVER = 0x02A1;
inline constexpr uint32_t WM_MOUSELEAVE = 0x02A3;
inline constexpr uint32_t WM_DPICHANGED = 0x02E0;
inline constexpr uint32_t WM_USER = 0x0400;

// The menu window posts this with wParam = a MenuCmd* (see CMenuWnd.h).
inline constexpr uint32_t WM_MENUCLICK = WM_USER + 121;
// Sent to every open window after the interface language changed.
inline constexpr uint32_t kMsgLanguageChanged = 3089;
// Posted to the main window: open the settings window (an update was found),
// and clear the settings button's update mark (nothing new).
inline constexpr uint32_t kMsgOpenSettings = 3093;
inline constexpr uint32_t kMsgClearUpdateMark = 3094;
// Registered message through which a firmware updater reports its progress;
// the main window forwards it to the settings window.
inline constexpr const char* kSettingsRelayMessage = "{4695579F-999A-41d4-9FAF-EFFCE93EBF15}";

inline constexpr WParam SC_CLOSE = 0xF060;
inline constexpr WParam SC_MINIMIZE = 0xF020;
inline constexpr WParam SC_MAXIMIZE = 0xF030;
inline constexpr WParam SC_RESTORE = 0xF120;

// Key state bits of mouse messages' wParam.
inline constexpr WParam MK_LBUTTON = 0x0001;
inline constexpr WParam MK_RBUTTON = 0x0002;
inline constexpr WParam MK_SHIFT = 0x0004;
inline constexpr WParam MK_CONTROL = 0x0008;

// Virtual-key codes the library itself reacts to.
inline constexpr uint32_t VK_BACK = 0x08;
inline constexpr uint32_t VK_TAB = 0x09;
inline constexpr uint32_t VK_RETURN = 0x0D;
inline constexpr uint32_t VK_SHIFT = 0x10;
inline constexpr uint32_t VK_CONTROL = 0x11;
inline constexpr uint32_t VK_ESCAPE = 0x1B;
inline constexpr uint32_t VK_SPACE = 0x20;
inline constexpr uint32_t VK_PRIOR = 0x21;  // Page Up
inline constexpr uint32_t VK_NEXT = 0x22;   // Page Down
inline constexpr uint32_t VK_END = 0x23;
inline constexpr uint32_t VK_HOME = 0x24;
inline constexpr uint32_t VK_LEFT = 0x25;
inline constexpr uint32_t VK_UP = 0x26;
inline constexpr uint32_t VK_RIGHT = 0x27;
inline constexpr uint32_t VK_DOWN = 0x28;
inline constexpr uint32_t VK_DELETE = 0x2E;

// Dialog results.
inline constexpr uint32_t IDOK = 1;
inline constexpr uint32_t IDCANCEL = 2;

inline constexpr LParam MakeLParam(int low, int high) {
    return static_cast<LParam>(static_cast<uint32_t>(static_cast<uint16_t>(low)) |
                               (static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16));
}
// Signed coordinates packed by MakeLParam.
inline constexpr int LParamX(LParam l) {
    return static_cast<int16_t>(l & 0xFFFF);
}
inline constexpr int LParamY(LParam l) {
    return static_cast<int16_t>((l >> 16) & 0xFFFF);
}

// The lParam of a key message: the set-1 scan code in bits 16-23, the
// extended flag in bit 24, bit 30 set for a repeat of a held key.
inline constexpr LParam KeyLParam(uint8_t scanCode, bool extended, bool repeat) {
    return static_cast<LParam>((uint32_t{scanCode} << 16) | (extended ? 1u << 24 : 0u) |
                               (repeat ? 1u << 30 : 0u));
}
inline constexpr uint8_t KeyScanCode(LParam l) {
    return static_cast<uint8_t>((l >> 16) & 0xFF);
}
inline constexpr bool KeyExtended(LParam l) {
    return ((l >> 24) & 1) != 0;
}
inline constexpr bool KeyRepeated(LParam l) {
    return ((l >> 30) & 1) != 0;
}

}  // namespace warden

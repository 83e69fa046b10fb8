// Key capture for the key panel's keyboard-key edit: message 1054 turns it
// on while the edit has the focus. Without a global capture bridge the
// window's own key events are the capture: each becomes the single-key hook
// message with the record a bridge would give, so the key panel takes it
// the same way.

#include "mainwnd/CMainWnd.h"
#include "platform/Clock.h"
#include "platform/RegisteredMessages.h"
#include "platform/Trace.h"
#include "platform/hook/HookMessages.h"

namespace warden {

void CMainWnd::OnKeyCaptureHook(WParam on) {
    m_windowKeyCapture = on != 0;
    Trace("key capture %s\n", m_windowKeyCapture ? "on (window keys)" : "off");
}

bool CMainWnd::CaptureWindowKey(uint32_t message, WParam virtualKey, LParam lParam) {
    if (!m_windowKeyCapture) return false;
    const bool press = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    // A held key repeats its press; capture takes the first one only.
    if (press && KeyRepeated(lParam)) return true;
    static const uint32_t singleKey = RegisterWindowMessage(hook::kSingleKeyMessage);
    hook::KeyboardRecord record;
    record.virtualKey = static_cast<uint32_t>(virtualKey);
    record.scanCode = KeyScanCode(lParam);
    record.flags = KeyExtended(lParam) ? hook::kRecordExtended : 0;
    record.time = GetTickCount();
    SendMessage(singleKey, message, reinterpret_cast<LParam>(&record));
    return true;
}

}  // namespace warden

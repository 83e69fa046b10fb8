// The capture of keys and buttons: key capture for the key panel's
// keyboard-key edit (message 1054 while the edit has the focus) and the
// recordings of the macro editor. A global capture sends its hook messages
// by itself; with the window-only capture the window's own keys are handed
// over here instead of reaching the controls. Whatever takes the user's
// attention elsewhere (the window hides, the device goes, another device is
// selected, the window closes) ends the capture, so the keyboard is never
// left held.

#include "macros/CDeviceHook.h"
#include "mainwnd/CMainWnd.h"
#include "platform/RegisteredMessages.h"
#include "platform/Trace.h"
#include "platform/hook/HookMessages.h"
#include "widgets/CMsgWnd.h"

namespace warden {

namespace {

constexpr std::string_view kCaptureWindowOnlyKey = "capture_window_only";

}  // namespace

void CMainWnd::CreateDeviceHook() {
    // Every hook name gets its number now, before any capture sends one.
    for (std::string_view name : hook::kAllHookMessages) RegisterWindowMessage(name);
    const NativeWindow* native = GetNative();
    m_deviceHook = std::make_unique<CDeviceHook>(
        *m_selfTarget, hook::ChooseInputCapture(native != nullptr ? native->X11Id() : 0));
}

void CMainWnd::OnKeyCaptureHook(WParam on) {
    if (m_deviceHook == nullptr) return;
    if (on != 0) {
        StartCapture(hook::HOOK_MODE_SINGLEKEY);
        return;
    }
    // The edit losing the focus ends its own key capture, never a recording.
    if (m_deviceHook->Mode() == hook::HOOK_MODE_SINGLEKEY) StopCapture("key edit left");
}

bool CMainWnd::StartCapture(uint32_t mode) {
    if (m_deviceHook == nullptr) return false;
    // A box would take the focus from the key edit and end its capture at
    // once, so the note waits for the first recording.
    if (!m_deviceHook->IsGlobal() && mode != hook::HOOK_MODE_SINGLEKEY && !m_windowOnlyNoted) {
        m_windowOnlyNoted = true;
        CMsgWnd::MessageBox(GetHWND(), "", kCaptureWindowOnlyKey, GetScale(), true,
                            CMsgWnd::Buttons::ConfirmOnly);
    }
    const hook::StartResult result = m_deviceHook->Install(mode);
    Trace("capture mode %u: %s\n", mode, result.Ok() ? "on" : result.reason.c_str());
    return result.Ok();
}

void CMainWnd::StopCapture(const char* why) {
    if (m_deviceHook != nullptr && m_deviceHook->Uninstall()) Trace("capture off: %s\n", why);
}

bool CMainWnd::CaptureWindowKey(uint32_t message, WParam /*virtualKey*/, LParam lParam) {
    if (m_deviceHook == nullptr || m_deviceHook->Mode() == 0) return false;
    const bool press = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    // A held key repeats its press; capture takes the first one only.
    if (press && KeyRepeated(lParam)) return true;
    return m_deviceHook->TakeWindowKey(message, KeyScanCode(lParam), KeyExtended(lParam));
}

}  // namespace warden

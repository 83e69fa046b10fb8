// The capture of keys and buttons: key capture for the key panel's
// keyboard-key edit (message 1054 while the edit has the focus) and the
// recordings of the macro editor (the panel's rows, the window's locks). A global capture sends its
// hook messages by itself; with the window-only capture the window's own keys are handed over here
// instead of reaching the controls. Whatever takes the user's attention elsewhere (the window
// hides, the device goes, another device is selected, the window closes) ends the capture, so the
// keyboard is never left held.

#include <utility>

#include "macros/CDeviceHook.h"
#include "mainwnd/CMainWnd.h"
#include "mainwnd/MainWndMessages.h"
#include "mainwnd/NotifyRouter.h"
#include "panels/IRoutedPanel.h"
#include "platform/RegisteredMessages.h"
#include "platform/Trace.h"
#include "platform/hook/HookMessages.h"
#include "ui/CResourceManager.h"
#include "ui/controls/CControlUI.h"
#include "widgets/CMsgWnd.h"

namespace warden {

namespace {

constexpr std::string_view kCaptureWindowOnlyKey = "capture_window_only";
constexpr std::string_view kCaptureFailedKey = "capture_failed";
constexpr std::string_view kStopButton = "macro_btn_stopredio";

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
        // The key edit never takes over a running recording.
        if (!IsRecording()) StartCapture(hook::HOOK_MODE_SINGLEKEY);
        return;
    }
    // The edit losing the focus ends its own key capture, never a recording.
    if (m_deviceHook->Mode() == hook::HOOK_MODE_SINGLEKEY) StopCapture("key edit left");
}

hook::StartResult CMainWnd::StartCapture(uint32_t mode) {
    if (m_deviceHook == nullptr) return {"no capture"};
    // A box would take the focus from the key edit and end its capture at
    // once, so the note waits for the first recording.
    if (!m_deviceHook->IsGlobal() && mode != hook::HOOK_MODE_SINGLEKEY && !m_windowOnlyNoted) {
        m_windowOnlyNoted = true;
        CMsgWnd::MessageBox(GetHWND(), "", kCaptureWindowOnlyKey, GetScale(), true,
                            CMsgWnd::Buttons::ConfirmOnly);
    }
    hook::StartResult result = m_deviceHook->Install(mode);
    Trace("capture mode %u: %s\n", mode, result.Ok() ? "on" : result.reason.c_str());
    return result;
}

bool CMainWnd::StartRecording(int mode, std::string_view item) {
    if (m_deviceHook == nullptr || IsRecording()) return false;
    const int kind = m_router->SelectedKind();
    if (kind != kKindKeyboard && kind != kKindMouse) return false;
    IRoutedPanel* panel = m_router->FindPanel(kMacroActionsInterface);
    if (panel == nullptr ||
        panel->OnPanelAction(PanelAction::MacroStartRecording, mode, item) != 1) {
        return false;
    }
    const uint32_t hookMode = mode == 0 ? hook::HOOK_MODE_MACRO : static_cast<uint32_t>(mode);
    const hook::StartResult result = StartCapture(hookMode);
    if (!result.Ok()) {
        // Nothing would be recorded: the panel goes back to idle.
        panel->OnPanelAction(PanelAction::MacroStopRecording, 0, {});
        // The text's "%s" is the reason, put in as text, never as a format.
        std::string text = CResourceManager::GetInstance().GetText(kCaptureFailedKey);
        const size_t at = text.find("%s");
        if (at != std::string::npos) text.replace(at, 2, result.reason);
        CMsgWnd::MessageBox(GetHWND(), "", text, GetScale(), false, CMsgWnd::Buttons::ConfirmOnly);
        return false;
    }
    m_recordingPanel = panel;
    EnableState(true, false);
    SetTimer(mainwnd::kTimerCaptureWatch, mainwnd::kTimerCaptureWatchMs);
    return true;
}

void CMainWnd::StopCapture(const char* why) {
    if (m_deviceHook != nullptr && m_deviceHook->Uninstall()) Trace("capture off: %s\n", why);
    if (IRoutedPanel* panel = std::exchange(m_recordingPanel, nullptr)) {
        KillTimer(mainwnd::kTimerCaptureWatch);
        panel->OnPanelAction(PanelAction::MacroStopRecording, 0, {});
        EnableState(true, true);
        Trace("recording ended: %s\n", why);
    }
}

void CMainWnd::OnCaptureWatch() {
    if (!IsRecording()) return;
    if (m_deviceHook == nullptr || m_deviceHook->Mode() == 0) {
        StopCapture("capture ended by itself");
        return;
    }
    SetTimer(mainwnd::kTimerCaptureWatch, mainwnd::kTimerCaptureWatchMs);
}

bool CMainWnd::CaptureWindowKey(uint32_t message, WParam /*virtualKey*/, LParam lParam) {
    if (m_deviceHook == nullptr || m_deviceHook->Mode() == 0) return false;
    const bool press = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    // A held key repeats its press; capture takes the first one only.
    if (press && KeyRepeated(lParam)) return true;
    return m_deviceHook->TakeWindowKey(message, KeyScanCode(lParam), KeyExtended(lParam));
}

bool CMainWnd::CaptureWindowButton(uint32_t message, LParam lParam) {
    if (m_deviceHook == nullptr || m_deviceHook->Mode() == 0) return false;
    const Point client{LParamX(lParam), LParamY(lParam)};
    CControlUI* control = m_pm.FindControl(client);
    const bool left = message == WM_LBUTTONDOWN || message == WM_LBUTTONUP;
    if (left && control != nullptr && control->GetName() == kStopButton) return false;
    const Rect window = GetWindowRect();
    return m_deviceHook->TakeWindowButton(message, window.left + client.x, window.top + client.y,
                                          0);
}

}  // namespace warden

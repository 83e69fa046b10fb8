/*
 * Shows one modal about window at a time. Open creates it, fills the version line and then blocks
 * in ShowModal while g_open holds its handle, so a second Open returns false at once. A
 * language-change message rebuilds the version text by resolving a language key through a hidden
 * label. Every way of closing ends in Close, never in the base class's system close. The window
 * deletes itself in OnFinalMessage, so Open does not touch `about` after ShowModal.
 */
#include "widgets/CAboutWnd.h"

#include "platform/Trace.h"
#include "ui/controls/CButtonUI.h"

namespace warden {
namespace {

// Visible with clipped children; a tool window has no task bar button.
constexpr uint32_t kStyle = 0x90000000u;
constexpr uint32_t kExStyle = WS_EX_TOOLWINDOW;
constexpr int kWidth = 800;
constexpr int kHeight = 572;

// Handle of the window now shown, or 0 when none; it is set only after Create succeeds and cleared
// when ShowModal returns.
WindowHandle g_open = 0;

}  // namespace

WindowHandle CAboutWnd::OpenHandle() {
    return g_open;
}

bool CAboutWnd::Open(WindowHandle owner, std::string_view version) {
    if (g_open != 0) return false;
    auto* about = new CAboutWnd();
    const WindowHandle handle = about->Create(owner, "  ", kStyle, kExStyle, 0, 0, kWidth, kHeight);
    if (handle == 0) {
        delete about;
        return false;
    }
    g_open = handle;
    about->m_version = version;
    about->ShowVersion();
    about->CenterWindow();
    about->ShowModal();
    g_open = 0;
    return true;
}

void CAboutWnd::InitWindow() {
    m_title.Find(m_pm);
}

std::string CAboutWnd::ResolveText(std::string_view key) {
    CControlUI* probe = m_pm.FindControl("text_test");
    // Without the probe label the key itself is shown, so the line reads "software_rev_text"
    // followed by the version.
    if (probe == nullptr) return std::string(key);
    probe->SetResourceText(true);
    probe->SetText(key);
    return probe->GetText();
}

void CAboutWnd::ShowVersion() {
    if (CControlUI* label = m_pm.FindControl("software_ver_label")) {
        label->SetText(ResolveText("software_rev_text") + m_version);
    }
}

void CAboutWnd::OnClick(TNotifyUI& msg) {
    CControlUI* sender = msg.pSender;
    if (sender == nullptr) return;
    if (sender == m_title.close) {
        Close(IDOK);
    } else if (const WParam command = m_title.SystemCommandOf(sender)) {
        SendMessage(WM_SYSCOMMAND, command, 0);
    }
    // "menubtn" and "homepage_btn" have nothing to do.
}

LResult CAboutWnd::OnSysCommand(uint32_t message, WParam wParam, LParam lParam, bool& handled) {
    // Closing the about window must not end the program.
    if (wParam == SC_CLOSE) {
        handled = true;
        Close(IDCANCEL);
        return 0;
    }
    return WindowImplBase::OnSysCommand(message, wParam, lParam, handled);
}

LResult CAboutWnd::HandleCustomMessage(uint32_t message, WParam wParam, LParam, bool& handled) {
    handled = false;
    if (message == kMsgLanguageChanged) {
        handled = true;
        ShowVersion();
        m_pm.NeedUpdate();
        m_pm.Invalidate();
    } else if (message == WM_TIMER) {
        handled = true;
        // Only timer 1 is stopped, but every WM_TIMER is marked handled whatever its id.
        if (wParam == 1) KillTimer(1);
    }
    return 0;
}

void CAboutWnd::OnFinalMessage(WindowHandle handle) {
    WindowImplBase::OnFinalMessage(handle);
    delete this;
}

}  // namespace warden

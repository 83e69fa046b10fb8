/*
 * Builds and runs a modal message box. MessageBox allocates the window, creates it, has Fill set
 * the texts, buttons and scale, then centres it and blocks in ShowModal. The answer comes back
 * through m_confirmed, which points at a local of MessageBox. OnClick sets that local only for the
 * confirm button. OnFinalMessage deletes the object, so MessageBox reads only its own local after
 * ShowModal returns.
 */
#include "widgets/CMsgWnd.h"

#include <algorithm>
#include <array>

#include "platform/Text.h"
#include "platform/Trace.h"
#include "ui/controls/CControlUI.h"

namespace warden {
namespace {

// The accepted scales; CheckedScale returns any other value as 96 with a trace, e.g. 100 gives 96.
constexpr std::array<int, 7> kScales{48, 72, 96, 120, 144, 168, 192};
// Popup with clipped children; a tool window has no task bar button.
constexpr uint32_t kStyle = 0x82000000u;
constexpr uint32_t kExStyle = WS_EX_TOOLWINDOW;

}  // namespace

int CMsgWnd::CheckedScale(int scale) {
    if (std::find(kScales.begin(), kScales.end(), scale) != kScales.end()) return scale;
    Trace("MSG_WND DPI SET ERROR");
    return 96;
}

int CMsgWnd::MessageBox(WindowHandle parent, std::string_view title, std::string_view text,
                        int scale, bool textIsKey, Buttons buttons) {
    // The window deletes itself when it is destroyed; the answer outlives it.
    bool confirmed = false;
    // The box is on the heap because OnFinalMessage ends with delete this; when Create returns 0
    // the object is deleted here instead.
    auto* box = new CMsgWnd();
    box->m_confirmed = &confirmed;
    if (box->Create(parent, "msgwnd", kStyle, kExStyle) == 0) {
        delete box;
        return 0;
    }
    box->Fill(title, text, scale, textIsKey, buttons);
    box->CenterWindow();
    box->ShowModal();
    // confirmed stays false unless OnClick saw confirm_btn, so cancel, the close button, Escape or
    // a failed Create all give 0.
    return confirmed ? 1 : 0;
}

void CMsgWnd::InitWindow() {
    m_closeButton = m_pm.FindControl("closebtn");
}

void CMsgWnd::Fill(std::string_view title, std::string_view text, int scale, bool textIsKey,
                   Buttons buttons) {
    if (CControlUI* label = m_pm.FindControl("MessageTitle"); label && !title.empty()) {
        label->SetText(title);
    }
    if (CControlUI* label = m_pm.FindControl("MessageText"); label && !text.empty()) {
        // The key flag is given before the text, so SetText already knows whether the text is a
        // language key or literal text.
        label->SetResourceText(textIsKey);
        label->SetText(text);
    }
    if (CControlUI* cancel = m_pm.FindControl("cancel_btn")) {
        // Cancel is shown only for ConfirmCancel, while confirm is always made visible, so a
        // ConfirmOnly box has a single button.
        cancel->SetVisible(buttons == Buttons::ConfirmCancel);
    }
    if (CControlUI* confirm = m_pm.FindControl("confirm_btn")) confirm->SetVisible(true);
    m_scale = CheckedScale(scale);
    // The DPI changes only when the checked scale differs from the manager's: 144 on a 96 manager
    // resets the DPI assets, then resizes the client to GetInitSize read after the change.
    if (m_scale != m_pm.GetDPI()) {
        m_pm.SetDPI(m_scale);
        m_pm.ResetDPIAssets();
        const Size size = m_pm.GetInitSize();
        ResizeClient(size.cx, size.cy);
    }
}

void CMsgWnd::OnClick(TNotifyUI& msg) {
    if (msg.pSender == nullptr) return;
    const std::string& name = msg.pSender->GetName();
    if (EqualsNoCase(name, "confirm_btn")) {
        // The private constructor leaves the pointer null, but MessageBox sets it to its local
        // before the box can be clicked.
        if (m_confirmed != nullptr) *m_confirmed = true;
        Close(IDOK);
    } else if (msg.pSender == m_closeButton || EqualsNoCase(name, "cancel_btn") ||
               EqualsNoCase(name, "closebtn")) {
        Close(IDCANCEL);
    }
}

void CMsgWnd::OnFinalMessage(WindowHandle handle) {
    WindowImplBase::OnFinalMessage(handle);
    // delete this comes last, after the base class has handled the final message; no member may be
    // used after it.
    delete this;
}

}  // namespace warden

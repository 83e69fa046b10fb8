/*
 * Keeps a hosted native window in step with a layout control. Every change of visibility or
 * position goes first to the base class and then to Place. Place moves the hosted window to the
 * control's rectangle, shifted by the paint window's screen origin, and shows or hides it.
 */
#include "widgets/CWndUI.h"

#include "ui/CPaintManagerUI.h"
#include "ui/CWindowWnd.h"
#include "ui/Host.h"

namespace warden {

std::string_view CWndUI::GetClass() const {
    return kClassName;
}

void* CWndUI::GetInterface(std::string_view name) {
    return name == kClassName ? this : CControlUI::GetInterface(name);
}

void CWndUI::Attach(NativeWindow* window) {
    m_hosted = window;
    Place();
}

void CWndUI::SetVisible(bool visible) {
    CControlUI::SetVisible(visible);
    Place();
}

void CWndUI::SetInternVisible(bool visible) {
    CControlUI::SetInternVisible(visible);
    Place();
}

void CWndUI::SetPos(const Rect& rc, bool needInvalidate) {
    CControlUI::SetPos(rc, needInvalidate);
    Place();
}

void CWndUI::Place() {
    if (m_hosted == nullptr) return;
    if (m_pManager != nullptr) {
        Rect screen = m_rcItem;
        if (CWindowWnd* window = m_pManager->GetPaintWindow(); window && window->GetNative()) {
            const Rect owner = window->GetNative()->GetRect();
            // The item rectangle is relative to the paint window: item {10,20,110,70} in a window
            // at (300,200) becomes {310,220,410,270}.
            screen.Offset(owner.left, owner.top);
        }
        m_hosted->SetRect(screen);
    }
    // This runs even without a manager, so the hosted window's visibility follows the control
    // before the control is placed.
    m_hosted->Show(IsVisible(), false);
}

}  // namespace warden

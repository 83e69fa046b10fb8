/*
 * Builds its own copy of the row layout at init and keeps pointers to the row's two texts and its
 * edit box. These are found only among the row's own children, so rows never share them. Enter
 * becomes activation plus a "return" notification before the list row sees the key.
 */
#include "widgets/CComboEditContainerElementUI.h"

#include "platform/Trace.h"
#include "ui/CDialogBuilder.h"
#include "ui/CPaintManagerUI.h"
#include "ui/controls/CEditUI.h"

namespace warden {

std::string_view CComboEditContainerElementUI::GetClass() const {
    return kClassName;
}

void* CComboEditContainerElementUI::GetInterface(std::string_view name) {
    return name == kClassName ? this : CListContainerElementUI::GetInterface(name);
}

void CComboEditContainerElementUI::DoInit() {
    if (m_pManager == nullptr) return;
    CDialogBuilder builder;
    CControlUI* root = builder.Create(kLayoutFile, nullptr, m_pManager);
    // Clearing first keeps a repeated init from stacking a second layout in the row.
    RemoveAll();
    if (root == nullptr) {
        Trace("ComboEditContainerElement: %s not built\n", std::string(kLayoutFile).c_str());
    } else {
        Add(root);
    }
    m_text1 = m_pManager->FindSubControlByName(this, "text1");
    m_text2 = m_pManager->FindSubControlByName(this, "text2");
    CControlUI* edit = m_pManager->FindSubControlByName(this, "delay_edit");
    // The pointer stays null unless the control answers to "Edit", so a non-edit control named
    // delay_edit is never cast.
    m_delayEdit = edit ? static_cast<CEditUI*>(edit->GetInterface("Edit")) : nullptr;
}

void CComboEditContainerElementUI::DoEvent(TEventUI& event) {
    if (event.Type == UIEVENT_KEYDOWN && event.chKey == VK_RETURN && IsEnabled()) {
        Activate();
        Invalidate();
        if (m_pManager != nullptr) m_pManager->SendNotify(this, DUI_MSGTYPE_RETURN);
        return;
    }
    CListContainerElementUI::DoEvent(event);
}

void CComboEditContainerElementUI::SetAttribute(std::string_view name, std::string_view value) {
    if (name == "normalimage" || name == "hotimage" || name == "selectedimage") return;
    CListContainerElementUI::SetAttribute(name, value);
}

}  // namespace warden

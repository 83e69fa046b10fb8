/*
 * Implements the drop-down choice. Rows are stored as hidden children of the container, and
 * m_iCurSel names the row whose text is painted. Activate opens a CComboWnd popup, which is kept
 * in m_pWindow. Every change to the row list first closes an open popup, then corrects m_iCurSel
 * and renumbers the rows so each list item's index matches its position. The arrow keys, the wheel
 * and "selectedid" all select through SelectItem, which is the method that raises "itemselect".
 */
#include "ui/controls/CComboUI.h"

#include "ui/AttributeParse.h"
#include "ui/CPaintManagerUI.h"
#include "ui/controls/CButtonUI.h"
#include "ui/controls/CComboWnd.h"
#include "ui/controls/ListInfoAttributes.h"

namespace warden {

CComboUI::CComboUI() {
    m_rcTextPadding = {4, 0, 4, 0};
}

CComboUI::~CComboUI() {
    // An open popup is closed through CloseFor before the combo is destroyed.
    if (m_pWindow) m_pWindow->CloseFor(this);
}

std::string_view CComboUI::GetClass() const {
    return "Combo";
}

void* CComboUI::GetInterface(std::string_view name) {
    if (name == "Combo") return this;
    if (name == "IListOwner") return static_cast<IListOwnerUI*>(this);
    return CContainerUI::GetInterface(name);
}

std::string CComboUI::GetText() const {
    CControlUI* row = GetItemAt(m_iCurSel);
    return row ? row->GetText() : std::string();
}

// A negative `from` starts at 0. Rows that are not list items keep no index. For example, after
// inserting at 2 into five rows, rows 2 to 5 get indexes 2 to 5.
void CComboUI::Renumber(int from) {
    for (int i = std::max(0, from); i < GetCount(); ++i)
        if (auto* item = static_cast<IListItemUI*>(GetItemAt(i)->GetInterface("ListItem")))
            item->SetIndex(i);
}

bool CComboUI::SelectItem(int index, bool, bool triggerEvent) {
    // The close is posted even when the index is unchanged, so picking the current row still
    // closes the drop-down once the current message returns.
    if (m_pWindow) m_pWindow->PostMessage(WM_CLOSE);
    // Reselecting the current row succeeds without an event.
    if (index == m_iCurSel) return true;
    CControlUI* row = GetItemAt(index);
    // An index with no row, or a row that is not a list item, is refused and the selection is
    // kept.
    if (!row) return false;
    auto* item = static_cast<IListItemUI*>(row->GetInterface("ListItem"));
    if (!item) return false;
    int old = m_iCurSel;
    if (CControlUI* previous = GetItemAt(old))
        if (auto* prevItem = static_cast<IListItemUI*>(previous->GetInterface("ListItem")))
            prevItem->Select(false, false);
    m_iCurSel = index;
    item->Select(true, false);
    Invalidate();
    // wParam carries the new index and lParam the old one. Moving from row 3 to row 1 sends (1,
    // 3), and the old index is -1 when nothing was selected.
    if (triggerEvent && m_pManager)
        m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMSELECT, static_cast<WParam>(index),
                               static_cast<LParam>(old));
    return true;
}

bool CComboUI::SelectMultiItem(int index, bool takeFocus) {
    // The combo has one selection, so multi-select is plain selection.
    return SelectItem(index, takeFocus);
}

bool CComboUI::UnSelectItem(int index, bool) {
    // Only the current row can be unselected. The "others" flag is ignored and no event is raised.
    if (index != m_iCurSel) return false;
    if (CControlUI* row = GetItemAt(index))
        if (auto* item = static_cast<IListItemUI*>(row->GetInterface("ListItem")))
            item->Select(false, false);
    m_iCurSel = -1;
    Invalidate();
    return true;
}

bool CComboUI::AddAt(CControlUI* control, int index) {
    if (m_pWindow) CloseDropDown();
    if (!CContainerUI::AddAt(control, index)) return false;
    if (auto* item = static_cast<IListItemUI*>(control->GetInterface("ListItem")))
        item->SetOwner(this);
    // Rows are never shown in place, only inside the drop-down.
    control->SetInternVisible(false);
    // An insert at or before the selection moves the selected row down. For example, with row 2
    // selected, an insert at 1 makes the selection 3.
    if (m_iCurSel >= index) ++m_iCurSel;
    Renumber(index);
    return true;
}

bool CComboUI::RemoveAt(int index, bool doNotDestroy) {
    if (m_pWindow) CloseDropDown();
    if (!CContainerUI::RemoveAt(index, doNotDestroy)) return false;
    // Removing the selected row clears the selection without an event. Removing an earlier row
    // shifts it, so with row 4 selected, removing row 1 makes the selection 3.
    if (index == m_iCurSel)
        m_iCurSel = -1;
    else if (index < m_iCurSel)
        --m_iCurSel;
    Renumber(index);
    return true;
}

void CComboUI::RemoveAll() {
    if (m_pWindow) CloseDropDown();
    CContainerUI::RemoveAll();
    m_iCurSel = -1;
}

bool CComboUI::Activate() {
    // Fails when the base refuses (disabled or hidden), a popup is already open, or there are no
    // rows.
    if (!CControlUI::Activate() || m_pWindow || GetCount() == 0) return false;
    m_pWindow = CComboWnd::Open(this);
    if (m_pWindow && m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_DROPDOWN);
    Invalidate();
    return m_pWindow != nullptr;
}

void CComboUI::CloseDropDown() {
    if (m_pWindow) m_pWindow->CloseFor(this);
}

void CComboUI::SetPos(const Rect& rc, bool needInvalidate) {
    // Calls CControlUI rather than CContainerUI, so the hidden rows are never laid out inside the
    // combo.
    CControlUI::SetPos(rc, needInvalidate);
}

CControlUI* CComboUI::FindControlAt(Point pt) {
    // Hit testing stops at the combo itself, so clicks land on it and never on its hidden rows.
    return CControlUI::FindControlAt(pt);
}

void CComboUI::DoEvent(TEventUI& event) {
    if (ForwardMouseIfDisabled(event)) return;
    switch (event.Type) {
        case UIEVENT_BUTTONDOWN:
            if (IsEnabled() && m_rcItem.Contains(event.ptMouse)) {
                // The pressed look lasts until button-up, or until capture is lost when the popup
                // takes the input.
                m_uButtonState |= UISTATE_PUSHED | UISTATE_CAPTURED;
                Activate();
            }
            return;
        case UIEVENT_BUTTONUP:
        case UIEVENT_CAPTURELOST:  // the drop-down took the input
            m_uButtonState &= ~(UISTATE_PUSHED | UISTATE_CAPTURED);
            Invalidate();
            return;
        case UIEVENT_KEYDOWN:
            // The arrows stop at the first and last rows without wrapping.
            if (event.chKey == VK_UP && m_iCurSel > 0)
                SelectItem(m_iCurSel - 1);
            else if (event.chKey == VK_DOWN && m_iCurSel + 1 < GetCount())
                SelectItem(m_iCurSel + 1);
            else if (event.chKey == VK_RETURN || event.chKey == VK_SPACE)
                Activate();
            return;
        case UIEVENT_SCROLLWHEEL: {
            if (!IsEnabled()) return;
            // The high word of wParam is the signed wheel delta. A positive delta moves up one
            // row: at row 3 it selects row 2. With no selection, a negative delta selects row 0,
            // while a positive delta gives -2 and is ignored.
            int delta = static_cast<int16_t>((event.wParam >> 16) & 0xFFFF);
            int next = m_iCurSel + (delta > 0 ? -1 : 1);
            if (next >= 0 && next < GetCount()) SelectItem(next);
            return;
        }
        case UIEVENT_MOUSEENTER:
            if (IsEnabled()) m_uButtonState |= UISTATE_HOT;
            Invalidate();
            return;
        case UIEVENT_MOUSELEAVE:
            m_uButtonState &= ~UISTATE_HOT;
            Invalidate();
            return;
        case UIEVENT_MOUSEMOVE:
            // Mouse moves are swallowed rather than passed to the container's handler.
            return;
        default:
            CContainerUI::DoEvent(event);
    }
}

void CComboUI::SetAttribute(std::string_view name, std::string_view value) {
    // List-info attribute names are consumed here and never reach the combo's own names.
    if (SetListInfoAttribute(m_ListInfo, name, value)) return;
    if (name == "dropboxsize") {
        // Only the height is kept; zero or negative heights are ignored.
        if (auto s = ParseSize(value); s && s->cy > 0) m_dropHeight = s->cy;
    } else if (name == "textpadding") {
        if (auto r = ParseRect(value)) m_rcTextPadding = *r;
    } else if (name == "font") {
        if (auto v = ParseInt(value)) m_iFont = *v;
    } else if (name == "textcolor") {
        if (auto c = ParseColor(value)) m_dwTextColor = *c;
    } else if (name == "normalimage") {
        m_sNormalImage = value;
    } else if (name == "hotimage") {
        m_sHotImage = value;
    } else if (name == "pushedimage") {
        m_sPushedImage = value;
    } else if (name == "disabledimage") {
        m_sDisabledImage = value;
    } else if (name == "selectedid") {
        // Selects without an event, so the row must already exist; otherwise SelectItem refuses.
        if (auto v = ParseInt(value)) SelectItem(*v, false, false);
    } else {
        CContainerUI::SetAttribute(name, value);
    }
}

void CComboUI::DoPaint(Painter& painter, const Rect& rcPaint) {
    if (!rcPaint.Intersects(m_rcItem)) return;
    PaintBkColor(painter);
    PaintBkImage(painter);
    const std::string* image = &m_sNormalImage;
    // The order is disabled, then pushed, then hot, then normal. A state whose image is empty
    // falls through to the next.
    if (!IsEnabled() && !m_sDisabledImage.empty())
        image = &m_sDisabledImage;
    else if ((m_uButtonState & UISTATE_PUSHED) && !m_sPushedImage.empty())
        image = &m_sPushedImage;
    else if ((m_uButtonState & UISTATE_HOT) && !m_sHotImage.empty())
        image = &m_sHotImage;
    DrawImage(painter, *image);
    std::string text = GetText();
    if (!text.empty() && m_pManager) {
        // The padding is stored at 96 DPI and scaled here.
        Rect pad = m_pManager->Scale(m_rcTextPadding);
        Rect area{m_rcItem.left + pad.left, m_rcItem.top + pad.top, m_rcItem.right - pad.right,
                  m_rcItem.bottom - pad.bottom};
        // A zero text colour means unset, which selects the manager's normal or disabled default.
        Color color = m_dwTextColor ? m_dwTextColor
                      : IsEnabled() ? m_pManager->GetDefaultFontColor()
                                    : m_pManager->GetDefaultDisabledColor();
        painter.DrawText(area, text, m_pManager->GetFont(m_iFont), color,
                         kDtSingleLine | kDtVCenter | kDtEndEllipsis);
    }
    PaintBorder(painter);
}

}  // namespace warden

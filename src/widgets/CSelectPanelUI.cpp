/*
 * Turns a mouse drag over a panel into a rectangle selection of its key button children. DoEvent
 * keeps three states: idle, armed after a button down, and dragging from the first move after
 * that. A button up or a lost capture returns it to idle. m_start, m_current and m_selection are
 * shared by those cases and by DoPaint. Only a button up that ends a drag marks the children and
 * then sends the select-end notification, so listeners can read the finished flags.
 */
#include "widgets/CSelectPanelUI.h"

#include <algorithm>

#include "devices/PictureBinding.h"
#include "ui/CPaintManagerUI.h"
#include "widgets/CDeviceKeyButtonUI.h"

namespace warden {

std::string_view CSelectPanelUI::GetClass() const {
    return kSelectPanelClass;
}

void* CSelectPanelUI::GetInterface(std::string_view name) {
    return name == kSelectPanelClass ? this : CVerticalLayoutUI::GetInterface(name);
}

void CSelectPanelUI::DoEvent(TEventUI& event) {
    // The layout's own handling runs first for every event; the drag logic below only adds to it.
    CVerticalLayoutUI::DoEvent(event);
    switch (event.Type) {
        case UIEVENT_BUTTONDOWN:
            if (!IsEnabled()) return;
            m_armed = true;
            m_start = event.ptMouse;
            return;
        case UIEVENT_MOUSEMOVE:
            // No distance threshold: any move while armed starts a drag, even one that ends where
            // it began.
            if (m_armed) m_dragging = true;
            if (!m_dragging) return;
            {
                const Rect before = m_selection;
                m_current = event.ptMouse;
                // Normalised so that left <= right and top <= bottom: start (50,40) and current
                // (10,90) give {10,40,50,90}.
                m_selection = {std::min(m_start.x, m_current.x), std::min(m_start.y, m_current.y),
                               std::max(m_start.x, m_current.x), std::max(m_start.y, m_current.y)};
                // Only where the rectangle was or is now: a keyboard picture is
                // not repainted whole for each step of the mouse.
                const Rect dirty = before.Union(m_selection).Intersect(m_rcItem);
                if (m_pManager != nullptr && !dirty.IsEmpty()) m_pManager->Invalidate(dirty);
                return;
            }
        case UIEVENT_CAPTURELOST:
            // The press ends here: nothing is selected, nothing is sent.
            if (m_dragging) Invalidate();
            // Both flags drop, so the button up that may follow finds no drag and neither marks
            // children nor notifies.
            m_armed = false;
            m_dragging = false;
            m_start = m_current;
            return;
        case UIEVENT_BUTTONUP:
            m_armed = false;
            // A click without movement ends here, with no marking and no notification.
            if (!m_dragging) return;
            m_dragging = false;
            m_start = m_current;
            // Children are marked before the notify so receivers see the final flags; Invalidate
            // then erases the rectangle, since m_dragging is already false.
            MarkChildren();
            Invalidate();
            if (m_pManager != nullptr) m_pManager->SendNotify(this, kMsgTypeSelectEnd);
            return;
        default:
            return;
    }
}

void CSelectPanelUI::DoPaint(Painter& painter, const Rect& rcPaint) {
    CVerticalLayoutUI::DoPaint(painter, rcPaint);
    if (!m_dragging) return;
    // Clamped to the panel, so a drag past its edge shows only the part inside m_rcItem.
    const Rect shown = m_selection.Intersect(m_rcItem);
    const Rect clip = rcPaint.Intersect(m_rcItem);
    if (shown.IsEmpty() || clip.IsEmpty()) return;
    painter.PushClip(clip);
    painter.FillRect(shown, kSelectionFill);
    painter.DrawRect(shown, 1, kSelectionEdge);
    painter.PopClip();
}

void CSelectPanelUI::MarkChildren() {
    for (int i = 0; i < GetCount(); ++i) {
        CControlUI* child = GetItemAt(i);
        // Only children whose class is exactly kKeyButtonClass are touched; other controls keep
        // their state.
        if (child->GetClass() != kKeyButtonClass) continue;
        auto* button = static_cast<CDeviceKeyButtonUI*>(child->GetInterface(kKeyButtonClass));
        // Buttons outside the rectangle are set false, so each drag replaces the previous range
        // selection instead of adding to it.
        if (button != nullptr) button->SetRangeSelected(child->GetPos().Intersects(m_selection));
    }
}

}  // namespace warden

/*
 * A button that adds a hover picture. The picture string is kept in HandPicture, NotifyHover
 * raises the mouse enter and leave notifications ahead of the button's own handling, and the
 * picture is drawn over the state image.
 */
#include "widgets/CHandImgButtonUI.h"

#include "ui/CPaintManagerUI.h"

namespace warden {

std::string_view CHandImgButtonUI::GetClass() const {
    return kClassName;
}

void* CHandImgButtonUI::GetInterface(std::string_view name) {
    return name == kClassName ? this : CButtonUI::GetInterface(name);
}

void CHandImgButtonUI::SetAttribute(std::string_view name, std::string_view value) {
    if (name == "handimage") {
        m_hand.Set(value);
        Invalidate();
        return;
    }
    CButtonUI::SetAttribute(name, value);
}

void CHandImgButtonUI::DoEvent(TEventUI& event) {
    NotifyHover(*this, event);
    CButtonUI::DoEvent(event);
}

void CHandImgButtonUI::PaintStatusImage(Painter& painter) {
    CButtonUI::PaintStatusImage(painter);
    m_hand.Draw(painter, m_pManager, m_rcItem, m_rcItem);
}

}  // namespace warden

/*
 * Keeps a hand image string together with its parsed form and draws it through the paint manager.
 * It also turns a control's mouse enter and leave events into notifications.
 */
#include "widgets/HandPicture.h"

#include "ui/CPaintManagerUI.h"
#include "ui/controls/CControlUI.h"

namespace warden {

void NotifyHover(CControlUI& control, const TEventUI& event) {
    if (event.Type != UIEVENT_MOUSEENTER && event.Type != UIEVENT_MOUSELEAVE) return;
    CPaintManagerUI* manager = control.GetManager();
    // Disabled controls and controls without a manager raise nothing.
    if (!control.IsEnabled() || manager == nullptr) return;
    manager->SendNotify(&control, event.Type == UIEVENT_MOUSEENTER ? DUI_MSGTYPE_MOUSEENTER
                                                                   : DUI_MSGTYPE_MOUSELEAVE);
}

void HandPicture::Set(std::string_view image) {
    m_image = image;
    // Parsed once here; SetSource later edits m_info directly, so m_image keeps the source
    // rectangle it was set with.
    m_info = ParseImageString(image);
}

bool HandPicture::Draw(Painter& painter, CPaintManagerUI* manager, const Rect& rcItem,
                       const Rect& rcPaint) const {
    if (manager == nullptr || IsEmpty()) return false;
    return manager->DrawImageInfo(painter, rcItem, rcPaint, m_info);
}

}  // namespace warden

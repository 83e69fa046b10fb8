// Notifications of the controls: the window's own, then the routing table.

#include "mainwnd/CMainWnd.h"
#include "mainwnd/NotifyRouter.h"
#include "ui/controls/CControlUI.h"

namespace warden {

void CMainWnd::RouteNotification(TNotifyUI& msg) {
    if (msg.sType == DUI_MSGTYPE_WINDOWSIZE) {
        if (msg.pSender != nullptr && msg.pSender->GetName() == "root" && m_displayChanged) {
            m_displayChanged = false;
            RunScaling();
        }
        return;
    }
    m_router->Route(msg);
}

}  // namespace warden

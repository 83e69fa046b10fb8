// Notifications of the controls, routed to the window's own operations and
// to the selected device.

#include "mainwnd/CMainWnd.h"
#include "platform/Text.h"
#include "ui/controls/CControlUI.h"

namespace warden {

void CMainWnd::RouteNotification(TNotifyUI& msg) {
    const std::string name = msg.pSender != nullptr ? msg.pSender->GetName() : std::string();
    if (msg.sType == DUI_MSGTYPE_WINDOWSIZE) {
        if (name == "root" && m_displayChanged) {
            m_displayChanged = false;
            RunScaling();
        }
    } else if (msg.sType == DUI_MSGTYPE_CLICK) {
        if (EqualsNoCase(name, "nodevice_ok_btn")) {
            HideToTray();
        } else if (EqualsNoCase(name, "control_light_status")) {
            const int flag = m_lightControl == 0 ? 1 : 0;
            BroadcastLightControl(flag);
            SetLightControl(flag);
        } else if (EqualsNoCase(name, "deng_same_mode")) {
            OnSameMode();
        } else if (EqualsNoCase(name, "device_select_prev")) {
            SelectNeighbour(-1);
        } else if (EqualsNoCase(name, "device_select_next")) {
            SelectNeighbour(1);
        }
    } else if (msg.sType == DUI_MSGTYPE_SELECTCHANGED) {
        if (EqualsNoCase(name, "device_select")) OnSelectionChanged();
    }
}

void CMainWnd::RouteMenuCommand(const std::string&) {}

void CMainWnd::OnProfileSwitchTimer() {}

}  // namespace warden

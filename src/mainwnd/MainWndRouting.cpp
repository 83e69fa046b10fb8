// Notifications of the controls: the window's own, then the routing table.

#include "devices/COrmandelUSBDevice.h"
#include "mainwnd/CMainWnd.h"
#include "mainwnd/NotifyRouter.h"
#include "panels/CKeySetControlUI.h"
#include "platform/Trace.h"
#include "ui/controls/CContainerUI.h"

namespace warden {

namespace {

// A disabled container alone leaves its children clickable.
void EnableArea(CControlUI* control, bool enabled) {
    if (control == nullptr) return;
    control->SetEnabled(enabled);
    if (auto* container = dynamic_cast<CContainerUI*>(control))
        container->SetMouseChildEnabled(enabled);
}

}  // namespace

void CMainWnd::EnableState(bool changeList, bool enabled) {
    if (changeList) EnableArea(m_pm.FindControl("device_select_layout"), enabled);
    if (COrmandelUSBDevice* device = SelectedDevice()) {
        EnableArea(m_pm.FindSubControlByName(device, "DeviceProfileItem"), enabled);
        // A key edit goes on in the key panel, which stays open for the next
        // key, "Write to device" and "Cancel". A recording takes every key
        // typed for the macro: the key panel waits until it stops, so no
        // assignment (nor a key captured for one) lands halfway through.
        if (changeList)
            EnableArea(m_pm.FindSubControlByClass(device, CKeySetControlUI::kClassName), enabled);
    }
    m_panelsEnabled = enabled;
}

void CMainWnd::RouteNotification(TNotifyUI& msg) {
    if (msg.sType == DUI_MSGTYPE_WINDOWSIZE) {
        if (msg.pSender != nullptr && msg.pSender->GetName() == "root" && m_displayChanged) {
            m_displayChanged = false;
            RunScaling();
        }
        return;
    }
    // What a user's click or key reached, so that a trace names it.
    for (const char* type : {DUI_MSGTYPE_CLICK, DUI_MSGTYPE_SELECTCHANGED, DUI_MSGTYPE_SETFOCUS,
                             DUI_MSGTYPE_KILLFOCUS}) {
        if (msg.sType == type && msg.pSender != nullptr) {
            Trace("notify %s %s\n", type, msg.pSender->GetName().c_str());
        }
    }
    m_router->Route(msg);
}

}  // namespace warden
